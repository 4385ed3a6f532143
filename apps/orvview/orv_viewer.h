// OrvViewer: what orvview shows and how the mouse moves it. It starts the
// engine and a render context on an X window the program (or a test) gives,
// puts a model from a file on the stage framed from its bounds, and draws it
// with its name, its triangle count and the frame rate over it. A left drag
// orbits, a pan drag moves the view across, wheel steps zoom; open puts
// another file in place of the model. It knows no toolkit, so tests drive it
// directly. The engine owns every node.
#pragma once

#include <cstdint>
#include <string>

#include "orv_frame_target.h"
#include "orv_millisecond_clock.h"
#include "orv_model_stage.h"
#include "orv_orbit_camera.h"
#include "orvane.h"

class OrvViewer : public OrvFrameTarget {
  public:
    enum Drag { DRAG_NONE, DRAG_ORBIT, DRAG_PAN };

    static constexpr const char* kErrorNoGLContext =
        "Could not create an OpenGL context on the window.";
    static constexpr const char* kErrorOpenGLTooOld =
        "The OpenGL driver offers version 1.1 or older, which orvview cannot draw with.";

    OrvViewer();

    OrvViewer(const OrvViewer&) = delete;
    OrvViewer& operator=(const OrvViewer&) = delete;

    // Starts the engine on the X window; 0 on success. On failure the engine
    // stays started (shutdown stops it) and getError holds the text to show.
    // Until shutdown the engine's WARNING lines are heard, to tell why a file
    // did not load.
    int init(_XDisplay* display, unsigned long window, int width, int height);
    // Shows the model at path, in place of the one shown; -1 with getError
    // set (the engine's WARNING line included) and the view as it was when
    // the file gives no model.
    int open(const char* path);
    // Ends the run after this many frames; 0 runs until the window closes.
    void setFrameLimit(int frames) { m_frameLimit = frames; }
    bool isFinished() const { return m_frameLimit > 0 && m_framesDrawn >= m_frameLimit; }

    // One frame: renderFrame, the buffers swapped, and the frame counted.
    void frame(float dt) override;
    // The drawing of a frame without a swap: the stage updated by dt and
    // drawn, the overlay over it. The back buffer then holds the picture.
    void renderFrame(float dt);
    void setFps(int framesPerSecond) override { m_framesPerSecond = framesPerSecond; }
    uint32_t elapsedMilliseconds(int reset) override;
    // Draws the frame once more and writes it to path as a PNG; -1 when it
    // cannot (the log says why).
    int saveScreenshot(const char* path);
    void shutdown();

    // A drag from (x, y) in pixels of the view; DRAG_NONE ends it.
    void beginDrag(Drag drag, int x, int y);
    void dragTo(int x, int y);
    void endDrag() { m_drag = DRAG_NONE; }
    // Wheel steps: positive ones come nearer.
    void zoom(float steps);

    const std::string& getError() const { return m_error; }
    // The file name of the model shown, or "" before one is.
    const char* getModelName() const;
    uint64_t getTriangleCount() const { return m_stage.getTriangleCount(); }
    OrvCamera* getCamera() const { return m_stage.getCamera(); }

  private:
    int fail(const char* message);
    void drawOverlay();
    void drawOverlayLine(int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static void keepWarning(int level, const char* text, void* self);

    OrvWindowInfo m_window;
    OrvTextInfo m_text;
    OrvModelStage m_stage;
    OrvOrbitCamera m_orbit;
    bool m_hasModel;
    bool m_running;
    int m_framesPerSecond;
    int m_frameLimit;
    int m_framesDrawn;
    Drag m_drag;
    int m_lastX;
    int m_lastY;
    OrvMillisecondClock m_clock;
    std::string m_error;
    // The last WARNING line the engine wrote: why a file did not load.
    std::string m_warning;
};
