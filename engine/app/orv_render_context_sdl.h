/// @file
/// OrvRenderContextSdl, the render context of an SDL window.
#pragma once

#include "core/orv_export.h"
#include "render/orv_render_context.h"

struct SDL_Window;

/// The GL context SDL makes on one of its windows: on X11 through GLX, on
/// Wayland through EGL, whichever SDL's video driver speaks. Entry points come
/// from SDL's lookup and the swap interval from SDL's setting, so the renderer
/// draws on it as on the engine's own contexts. The window is the caller's
/// and must outlive the GL context; OrvApp owns both.
class ORVANE_API OrvRenderContextSdl : public OrvRenderContext {
  public:
    OrvRenderContextSdl();
    ~OrvRenderContextSdl() override;

    /// The window the next create makes its GL context on.
    void setWindow(SDL_Window* newWindow) { window = newWindow; }

    /// Makes the GL context on the window with the attributes SDL was given
    /// before the window was made, and makes it current. window is not read
    /// and may be null: SDL fixes the pixel format when it makes the window.
    /// 0, or -1 with a WARNING line naming SDL's error.
    int create(OrvWindowInfo* window) override;
    /// Releases the GL context; -1 when there is none.
    int destroy() override;
    /// Makes the GL context current on the window; nothing without one.
    void makeCurrent() override;
    /// Presents the frame on the window; nothing without a GL context.
    void swapBuffers() override;
    /// SDL_GL_GetProcAddress; null before create and after destroy.
    OrvProc getProcAddress(const char* name) override;
    /// SDL_GL_SetSwapInterval; false when the driver refuses the interval.
    bool setSwapInterval(int interval) override;

  private:
    OrvRenderContextSdl(const OrvRenderContextSdl&) = delete;
    OrvRenderContextSdl& operator=(const OrvRenderContextSdl&) = delete;

    SDL_Window* window;
    // SDL_GLContext, a pointer SDL's header names; kept out of this header.
    void* glContext;
};
