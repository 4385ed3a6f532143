// OrvDemoWindow: the demo in its desktop window. The shared GTK window with
// the demo's title, menus (File, Exit; Help, About) and About text, whose
// frames go to the demo and whose mouse events reach it as the demo's flags
// and packed positions. The demo and the frame counter stay the caller's.
#pragma once

#include "orv_desktop_input.h"
#include "orv_desktop_window.h"

class OrvDemo;
class OrvFrameRateCounter;
struct _XDisplay;

class OrvDemoWindow : public OrvDesktopInput {
  public:
    static constexpr int kClientWidth = OrvDesktopWindow::kClientWidth;
    static constexpr int kClientHeight = OrvDesktopWindow::kClientHeight;

    explicit OrvDemoWindow(OrvDemo* demo);

    // Opens the window and shows it; 0 on success, -1 when the drawing area
    // has no X window of its own.
    int create() { return m_window.create(); }
    // The X handles of the drawing area, for the render context.
    _XDisplay* getXDisplay() const { return m_window.getXDisplay(); }
    unsigned long getXWindow() const { return m_window.getXWindow(); }

    // Runs until the window is closed; returns the program's exit code.
    int run(OrvFrameRateCounter* counter) { return m_window.run(counter); }

    // Shows the formatted text in a modal error box "Orvane Demo Error" (when
    // a display is open) and writes it to standard error, where it is seen
    // even without one.
    static void showError(const char* format, ...) __attribute__((format(printf, 1, 2)));

    void onButtonPress(const GdkEventButton* event) override;
    void onButtonRelease(const GdkEventButton* event) override;
    void onMotion(const GdkEventMotion* event) override;
    void onScroll(const GdkEventScroll* event) override;
    // The demo has no commands beyond About and Exit.
    void onCommand(int) override {}

  private:
    OrvDemo* m_demo;
    OrvDesktopWindow m_window;
};
