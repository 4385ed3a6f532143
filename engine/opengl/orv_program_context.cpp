// The context a program made itself. Both window systems' current-context
// queries are cheap and answer null when their library has never been used,
// so asking GLX first and EGL second needs no set-up.
#include "opengl/orv_program_context.h"

// The EGL headers would otherwise pull in Xlib for the native types.
#define EGL_NO_X11
#include <EGL/egl.h>
#include <GL/glx.h>

int OrvProgramContext::create(OrvWindowInfo*) {
    return -1;
}

int OrvProgramContext::destroy() {
    return -1;
}

void OrvProgramContext::makeCurrent() {}

void OrvProgramContext::swapBuffers() {}

OrvProc OrvProgramContext::getProcAddress(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (glXGetCurrentContext() != nullptr) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    }
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        return eglGetProcAddress(name);
    }
    return nullptr;
}
