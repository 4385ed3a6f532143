/// @file
/// OrvProgramContext, the GL context a program made and made current itself.
#pragma once

#include "render/orv_render_context.h"

/// OrvProgramContext: the GL context a program made itself (with SDL, GLFW, Qt,
/// GTK's GL area or its own GLX or EGL code) and made current, seen from the
/// engine. The program owns it and presents its frames; the engine only draws
/// on it, so create, destroy, makeCurrent and swapBuffers do nothing. What the
/// engine needs from it is its window system's way to the driver's entry
/// points: GLX's when a GLX context is current, else EGL's when an EGL one is.
/// The renderer uses it whenever no engine render context is set.
class OrvProgramContext : public OrvRenderContext {
  public:
    /// The program makes its context; -1, nothing is made.
    int create(OrvWindowInfo* window) override;
    /// The program releases its context; -1, nothing is released.
    int destroy() override;
    /// The program makes its context current; nothing.
    void makeCurrent() override;
    /// The program presents its frames; nothing.
    void swapBuffers() override;
    /// glXGetProcAddressARB while a GLX context is current, else
    /// eglGetProcAddress while an EGL context is; null when neither is, and
    /// for a null @p name. Asked at each call, so it follows whichever
    /// context the program has made current.
    OrvProc getProcAddress(const char* name) override;
};
