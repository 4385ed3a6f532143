// OrvWindowTest: OrvEngineTest on an X window of the test's own, with the
// render context made through the engine root on it and made current, as a
// program does before it asks for a renderer. With ORVANE_TEST_CONTEXT=egl
// the root makes the offscreen EGL context instead, and no X window is
// opened; with ORVANE_TEST_CONTEXT=program the test makes a plain GLX context
// of its own on the window and the engine has no render context (context
// stays null). The recording renderer stays
// the current one. A test that cannot get a display or a context fails; it
// is never skipped.
#pragma once

#include "orv_engine_test.h"
#include "orv_picture.h"
#include "orv_test_glx_context.h"
#include "orv_test_window.h"
#include "render/orv_render_context.h"

class OrvWindowTest : public OrvEngineTest {
  protected:
    explicit OrvWindowTest(int level = OrvLog::DEBUG, int width = OrvTestWindow::kWidth,
                           int height = OrvTestWindow::kHeight)
        : OrvEngineTest(level), width(width), height(height) {}

    // Opens the window, then starts the engine and makes its context.
    void SetUp() override;

    // The back buffer of the whole window.
    OrvPicture readPicture() const {
        return OrvPicture::readBackBuffer(window.info.width, window.info.height);
    }

    // Declared before the engine's context, which the engine's stop
    // releases while the window still stands.
    OrvTestWindow window;
    // The program's own context, made only with ORVANE_TEST_CONTEXT=program;
    // it outlives the engine's stop, which frees GL objects on it.
    OrvTestGlxContext programContext;
    OrvRenderContext* context = nullptr;

  private:
    int width;
    int height;
};
