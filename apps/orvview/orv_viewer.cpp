/*
 * Runs the viewer on top of the engine. init starts the log, the engine, an OpenGL context on the
 * given X window, and a renderer with a font. open loads a model onto the stage, or replaces the
 * current one, and hands the stage's camera to the orbit control. Each frame draws the stage and a
 * three-line overlay, then swaps; a screenshot redraws without swapping and reads the back buffer.
 * Drags and wheel steps reach the orbit only once a model is shown, and after shutdown, frames and
 * screenshots do nothing.
 */
#include "orv_viewer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "orvane_models.h"

namespace {

constexpr int kFontHeight = 14;
constexpr int kOverlayX = 10;
constexpr int kOverlayFirstLine = 24;
constexpr int kOverlayLineStep = 20;

}  // namespace

OrvViewer::OrvViewer()
    : m_window{},
      m_text{},
      m_hasModel(false),
      m_running(false),
      m_framesPerSecond(0),
      m_frameLimit(0),
      m_framesDrawn(0),
      m_drag(DRAG_NONE),
      m_lastX(0),
      m_lastY(0) {
    m_window.colorBits = 32;
    m_window.depthBits = 24;
    m_window.stencilBits = 8;
}

int OrvViewer::init(_XDisplay* display, unsigned long window, int width, int height) {
    elapsedMilliseconds(1);
    OrvLog* log = OrvLog::getInstance();
    // The listener is set before the engine's init, so warnings from startup and from every later
    // load come to keepWarning.
    log->setListener(keepWarning, this);
    log->setOutputs(OrvLog::OUTPUT_FILE | OrvLog::OUTPUT_LISTENER | OrvLog::OUTPUT_FORMATTED);
    OrvMain* engine = OrvMain::getInstance();
    engine->init();

    m_window.width = width;
    m_window.height = height;
    m_window.display = display;
    m_window.window = window;
    OrvRenderContext* context = engine->createRenderContext(OrvMain::KIND_OPENGL);
    // A null context and a context that fails on the window both give kErrorNoGLContext; the
    // engine stays started, for shutdown to stop.
    if (context == nullptr || context->create(&m_window) != 0) {
        return fail(kErrorNoGLContext);
    }
    engine->setCurrentRenderContext(context);
    // Only the too-old result fails init; any other result from createRenderer lets startup go on.
    if (engine->createRenderer(OrvMain::KIND_OPENGL) == OrvRenderer::RESULT_VERSION_TOO_OLD) {
        return fail(kErrorOpenGLTooOld);
    }
    std::snprintf(m_text.faceName, sizeof(m_text.faceName), "%s", "DejaVu Sans");
    m_text.fontHeight = kFontHeight;
    OrvRenderer::getInstance()->createFont(&m_text, &m_window);
    OrvRenderer::getInstance()->enable(OrvRenderer::VERTICAL_SYNC);
    m_running = true;
    return 0;
}

int OrvViewer::fail(const char* message) {
    m_error = message;
    return -1;
}

int OrvViewer::open(const char* path) {
    if (!m_running) {
        return fail("The engine is not running.");
    }
    // Cleared first, so a warning left by an earlier load is never joined to this file's error.
    m_warning.clear();
    // The first model goes through load with the window size; later ones go through replaceModel,
    // and on failure the model already shown stays.
    const int loaded = m_hasModel ? m_stage.replaceModel(path)
                                  : m_stage.load(path, m_window.width, m_window.height);
    if (loaded != 0) {
        // A stage error "X" with a kept warning "Y" gives "X\nY"; with no warning, the stage error
        // alone.
        m_error = m_warning.empty() ? m_stage.getError() : m_stage.getError() + "\n" + m_warning;
        return -1;
    }
    m_hasModel = true;
    const OrvVector4& focus = m_stage.getFocus();
    // Each successful open restarts orbit, zoom and pan from the pose the stage framed for the new
    // model.
    m_orbit.reset(m_stage.getCamera(), glm::vec3(focus.x, focus.y, focus.z), m_stage.getRadius());
    return 0;
}

const char* OrvViewer::getModelName() const {
    return m_hasModel ? m_stage.getModel()->getName() : "";
}

void OrvViewer::frame(float dt) {
    if (!m_running || !m_hasModel) {
        return;
    }
    renderFrame(dt);
    OrvMain::getInstance()->swapBuffers();
    ++m_framesDrawn;
}

void OrvViewer::renderFrame(float dt) {
    if (!m_running || !m_hasModel) {
        return;
    }
    m_stage.drawFrame(dt);
    drawOverlay();
}

// The overlay over the stage's frame: name, triangles, rate.
void OrvViewer::drawOverlay() {
    drawOverlayLine(0, "%s", getModelName());
    drawOverlayLine(1, "%llu triangles", static_cast<unsigned long long>(getTriangleCount()));
    drawOverlayLine(2, "FPS: %d", m_framesPerSecond);
}

void OrvViewer::drawOverlayLine(int line, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::memset(m_text.text, 0, sizeof(m_text.text));
    std::vsnprintf(m_text.text, sizeof(m_text.text), format, arguments);
    va_end(arguments);
    // The length comes from strlen, so a line cut short by the buffer counts only the characters
    // that fit.
    m_text.textLength = static_cast<int32_t>(std::strlen(m_text.text));
    m_text.x = kOverlayX;
    m_text.y = kOverlayFirstLine + line * kOverlayLineStep;
    // All four channels at 1 draw the text in opaque white.
    for (int c = 0; c < 4; ++c) {
        m_text.color[c] = 1.0f;
    }
    OrvRenderer::getInstance()->drawText(&m_text, &m_window);
}

int OrvViewer::saveScreenshot(const char* path) {
    if (!m_running || !m_hasModel) {
        return -1;
    }
    // The back buffer holds no finished frame after a swap, so the frame is
    // drawn again, as it stands, and read before any swap.
    renderFrame(0.0f);
    OrvImage image = {};
    int result = OrvRenderer::getInstance()->readBackBuffer(&image);
    if (result == 0) {
        result = OrvPngCodec::write(path, &image);
    }
    image.release();
    return result;
}

void OrvViewer::shutdown() {
    OrvRenderer* renderer = OrvRenderer::getInstance();
    // A zero listBase is taken to mean there is no font to destroy.
    if (renderer != nullptr && m_text.listBase != 0) {
        renderer->destroyFont(&m_text, &m_window);
    }
    // The engine's stop deletes every node, so frames must not reach them.
    m_running = false;
    m_hasModel = false;
    OrvMain::getInstance()->terminate();
    OrvLog* log = OrvLog::getInstance();
    // The listener is detached only after terminate, so lines logged while the engine stops still
    // reach this viewer; after that, the log writes to its file alone.
    log->setListener(nullptr, nullptr);
    log->setOutputs(OrvLog::OUTPUT_FILE);
}

uint32_t OrvViewer::elapsedMilliseconds(int reset) {
    return m_clock.elapsed(reset);
}

void OrvViewer::beginDrag(Drag drag, int x, int y) {
    m_drag = drag;
    m_lastX = x;
    m_lastY = y;
}

void OrvViewer::dragTo(int x, int y) {
    // The deltas are taken and the last point moved on every motion, drag or not; for example,
    // from (100, 50) to (110, 45) gives dx 10 and dy -5.
    const int dx = x - m_lastX;
    const int dy = y - m_lastY;
    m_lastX = x;
    m_lastY = y;
    if (!m_hasModel || m_drag == DRAG_NONE) {
        return;
    }
    if (m_drag == DRAG_ORBIT) {
        m_orbit.rotate(static_cast<float>(dx), static_cast<float>(dy));
    } else {
        m_orbit.pan(static_cast<float>(dx), static_cast<float>(dy), m_window.height);
    }
}

void OrvViewer::zoom(float steps) {
    if (m_hasModel) {
        m_orbit.zoom(steps);
    }
}

void OrvViewer::keepWarning(int level, const char* text, void* self) {
    if (level == OrvLog::WARNING) {
        // Each WARNING overwrites the one before it, so only the latest is kept.
        static_cast<OrvViewer*>(self)->m_warning = text;
    }
}
