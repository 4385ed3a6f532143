/*
 * Makes and owns a desktop OpenGL context on Mesa's surfaceless EGL platform for tests that bring
 * their own context. create fills the display, pbuffer and context handles in turn and stops at
 * the first failure with a message. The destructor releases whatever was made, unbinding it first
 * when it is current.
 */
#include "orv_test_egl_context.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

OrvTestEglContext::~OrvTestEglContext() {
    // A null display means create never initialised one, so no surface or context was made either.
    if (m_display == nullptr) {
        return;
    }
    // Unbinding first lets the context be destroyed at once instead of only once it stops being
    // current.
    if (eglGetCurrentContext() == m_context) {
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (m_context != nullptr) {
        eglDestroyContext(m_display, m_context);
    }
    if (m_surface != nullptr) {
        eglDestroySurface(m_display, m_surface);
    }
    // The surfaceless display is one for the process and may be the
    // engine's as well: it is left initialised.
}

std::string OrvTestEglContext::create(int width, int height) {
    auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Without this extension entry point the surfaceless platform cannot be asked for, and create
    // fails before storing anything.
    if (platformDisplay == nullptr) {
        return "EGL has no eglGetPlatformDisplayEXT";
    }
    EGLDisplay display =
        platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        return "the surfaceless EGL display did not initialise";
    }
    // Stored only after initialisation succeeds, so the destructor does nothing unless the display
    // was initialised.
    m_display = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The desktop OpenGL API is bound before the config is chosen and the context made, so
    // eglCreateContext makes desktop GL rather than OpenGL ES; one matching config is enough.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE ||
        eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        return "no desktop OpenGL pbuffer config";
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    m_surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    m_context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // Both are checked only after both calls, and whichever one was made is still kept for the
    // destructor to release.
    if (m_surface == EGL_NO_SURFACE || m_context == EGL_NO_CONTEXT) {
        return "EGL made no pbuffer or context for the program";
    }
    if (eglMakeCurrent(display, m_surface, m_surface, m_context) != EGL_TRUE) {
        return "the program's EGL context could not be made current";
    }
    return "";
}
