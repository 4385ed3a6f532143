/// @file
/// OrvApp, a window with input and a frame loop for a program that brings no
/// window of its own.
#pragma once

#include <chrono>
#include <cstdint>

#include "core/orv_export.h"
#include "app/orv_app_event.h"
#include "app/orv_render_context_sdl.h"

class OrvCamera;
class OrvScene;
struct SDL_Window;

/// A program's window, input and frame loop on SDL2. open starts the engine,
/// opens a resizable window (a native Wayland client in a Wayland session,
/// an X11 window otherwise), puts a GL context on it and makes the renderer;
/// close, or the destructor, stops the engine and closes the window. OrvApp
/// owns the window and its render context; the engine root owns everything
/// else as usual. One OrvApp at a time, on the thread that made it.
///
///     OrvApp app;
///     if (app.open("First", 800, 600) != 0) return 1;
///     ...build a scene...
///     while (app.frame()) { ...move things by app.getDt()...; app.draw(scene); }
class ORVANE_API OrvApp {
  public:
    /// Keys that have no character. Letters and digits are their lower-case
    /// character ('a', '1').
    enum Key {
        KEY_RETURN = 13,             ///< Return.
        KEY_ESCAPE = 27,             ///< Escape.
        KEY_SPACE = 32,              ///< Space bar.
        KEY_RIGHT = 0x4000004F,      ///< Right arrow.
        KEY_LEFT = 0x40000050,       ///< Left arrow.
        KEY_DOWN = 0x40000051,       ///< Down arrow.
        KEY_UP = 0x40000052,         ///< Up arrow.
        KEY_LEFT_SHIFT = 0x400000E1  ///< Left Shift.
    };
    /// Mouse buttons.
    enum Button {
        BUTTON_LEFT = 1,    ///< Left button.
        BUTTON_MIDDLE = 2,  ///< Middle button, or the wheel pressed.
        BUTTON_RIGHT = 3    ///< Right button.
    };
    /// The most events one frame keeps; later ones of the same frame are
    /// dropped (the polled state still follows them).
    static constexpr int kMaxEvents = 256;
    /// The frame rate the loop keeps by default.
    static constexpr int kDefaultFrameRate = 60;

    OrvApp();
    /// Closes what is still open.
    ~OrvApp();

    /// Starts the engine (OrvMain::init), opens a resizable window of width by
    /// height pixels titled title, with an OpenGL context (8-bit colour, 24-bit
    /// depth, double-buffered, vertical sync asked for) and the OpenGL renderer
    /// on it. 0 on success; -1 when already open, when the engine was already
    /// started, when SDL has no video (no display), when the window or its GL
    /// context cannot be made (a WARNING line with SDL's reason), or the
    /// renderer's own code (OrvRenderer::RESULT_VERSION_TOO_OLD: OpenGL too old) when it cannot
    /// start. Nothing stays open after a failure.
    int open(const char* title, int width, int height);
    /// Stops the engine (OrvMain::terminate), releases the GL context and
    /// closes the window; nothing when not open.
    void close();
    /// True between a successful open and close.
    bool isOpen() const { return window != nullptr; }

    /// Ends the frame before (presents it and waits until its time is up at
    /// the frame rate), then takes the new frame's events and measures its dt.
    /// False when the window's close button was pressed, requestClose was
    /// called or the app is not open: the loop then ends.
    bool frame();
    /// Updates, clears, renders and ends the scene's frame with this frame's dt.
    void draw(OrvScene* scene);
    /// Gives the camera this frame's drawable size as viewport and aspect, with
    /// the vertical field of view fovY in degrees and the clip planes.
    void fitCamera(OrvCamera* camera, float fovY = 60.0f, float zNear = 1.0f,
                   float zFar = 1000.0f) const;
    /// Makes the next frame return false.
    void requestClose() { closeRequested = true; }

    /// The frames a second frame keeps to (kDefaultFrameRate to start with);
    /// 0 leaves the pace to vertical sync alone.
    void setFrameRate(int framesPerSecond);
    /// Seconds from the frame before to this one, at most 0.25 (a program
    /// stopped in a debugger does not leap on); 0 in the first frame.
    float getDt() const { return dt; }

    /// This frame's events in the order they came; false when there are no
    /// more. The first call after frame starts at its first event.
    bool pollEvent(OrvAppEvent* event);
    /// True while key (an OrvApp::Key or a lower-case letter) is held down,
    /// and in the frame it was pressed even when already released.
    bool isKeyDown(int key) const;
    /// True while button (an OrvApp::Button) is held down, and in the frame
    /// it was pressed.
    bool isButtonDown(int button) const;
    /// The pointer in window pixels from the left and from the top.
    ///@{
    int getMouseX() const;
    int getMouseY() const;
    ///@}
    /// The wheel steps turned in this frame (positive: away from the user).
    int getWheel() const { return wheel; }
    /// The drawable area in pixels, as of this frame.
    ///@{
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    ///@}
    /// True in the frame whose events resized the window.
    bool wasResized() const { return resized; }

    /// SDL's video driver: "wayland" for a native Wayland window, "x11"; null
    /// when closed.
    const char* getVideoDriver() const;
    /// The window's render context, current while the app is open; it has
    /// no GL context when closed.
    OrvRenderContextSdl* getRenderContext() { return &context; }

  private:
    OrvApp(const OrvApp&) = delete;
    OrvApp& operator=(const OrvApp&) = delete;

    int openWindow(const char* title, int width, int height);
    int startRenderer();
    void endFrame();
    static void quitVideo();
    void takeEvents();
    void keep(const OrvAppEvent& event);
    void measureDt();
    bool wasPressed(int32_t type, int32_t code, int32_t OrvAppEvent::*field) const;

    SDL_Window* window;
    OrvRenderContextSdl context;
    OrvAppEvent events[kMaxEvents];
    int eventCount;
    int nextEvent;
    int wheel;
    int width;
    int height;
    bool resized;
    bool closeRequested;
    bool framing;
    float dt;
    std::chrono::steady_clock::duration framePeriod;
    std::chrono::steady_clock::time_point frameDue;
    std::chrono::steady_clock::time_point frameStart;
};
