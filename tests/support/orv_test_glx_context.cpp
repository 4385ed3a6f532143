/*
 * Makes and owns a GLX context on a window the test supplies. create stores the display and window
 * before making the context, and swapBuffers and the destructor do nothing while no context
 * exists.
 */
#include "orv_test_glx_context.h"

#include <GL/glx.h>

OrvTestGlxContext::~OrvTestGlxContext() {
    if (m_context == nullptr) {
        return;
    }
    if (glXGetCurrentContext() == m_context) {
        // Unbinding first keeps the thread from staying current on a context that is about to be
        // destroyed.
        glXMakeCurrent(m_display, None, nullptr);
    }
    glXDestroyContext(m_display, m_context);
}

std::string OrvTestGlxContext::create(const OrvWindowInfo& window) {
    if (window.display == nullptr || window.window == 0) {
        return "no X window to make the program's GLX context on";
    }
    // GLX treats these sizes as minimums, so with depthBits 24 and stencilBits 8 a visual with
    // more bits can still be chosen.
    int attributes[] = {GLX_RGBA,
                        GLX_DOUBLEBUFFER,
                        GLX_RED_SIZE,
                        8,
                        GLX_GREEN_SIZE,
                        8,
                        GLX_BLUE_SIZE,
                        8,
                        GLX_DEPTH_SIZE,
                        window.depthBits,
                        GLX_STENCIL_SIZE,
                        window.stencilBits,
                        None};
    XVisualInfo* visual =
        glXChooseVisual(window.display, DefaultScreen(window.display), attributes);
    if (visual == nullptr) {
        return "GLX has no visual for the program's context";
    }
    m_display = window.display;
    m_window = window.window;
    m_context = glXCreateContext(m_display, visual, nullptr, True);
    // The visual is freed once the direct-rendering context is requested, whether or not that
    // succeeded.
    XFree(visual);
    if (m_context == nullptr) {
        return "GLX made no context for the program";
    }
    if (!glXMakeCurrent(m_display, m_window, m_context)) {
        return "the program's GLX context could not be made current";
    }
    return "";
}

void OrvTestGlxContext::swapBuffers() {
    if (m_context != nullptr) {
        glXSwapBuffers(m_display, m_window);
    }
}
