/*
 * Builds the demo's desktop window and turns GTK mouse events into the demo's flag bits and packed
 * positions. The constructor gives the shared desktop window its setup, the demo and this input
 * object. The primary button's press and release go to the left-button handlers. Other buttons and
 * scrolls go to onMouseOther, and motion goes to onMouseMove. showError passes its arguments on
 * under the same error title.
 */
#include "orv_demo_window.h"

#include <cstdarg>

#include "orv_demo.h"

namespace {

// The setup's error boxes and showError both use this one caption.
const char kErrorTitle[] = "Orvane Demo Error";

OrvDesktopWindowSetup demoSetup() {
    OrvDesktopWindowSetup setup;
    setup.title = "OrvaneDemo";
    setup.aboutText = "orvdemo Version 1.0";
    setup.errorTitle = kErrorTitle;
    setup.menus = {
        {"_File", "E_xit", OrvDesktopWindow::kCommandExit},
        {"_Help", "_About ...", OrvDesktopWindow::kCommandAbout},
    };
    return setup;
}

// The Control key and the left button as the demo's mouse flags. GDK reports
// the modifier state from before the event, so a press or release of the
// left button itself is added or removed by the caller.
int mouseFlags(guint state) {
    int flags = 0;
    if ((state & GDK_BUTTON1_MASK) != 0) {
        flags |= OrvDemo::kMouseLeftButton;
    }
    if ((state & GDK_CONTROL_MASK) != 0) {
        flags |= OrvDemo::kMouseControl;
    }
    return flags;
}

// The casts truncate toward zero, so x = -0.5 packs as 0 and x = -1.7 packs as -1.
int32_t mousePosition(double x, double y) {
    return OrvDemo::packPosition(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

// The demo serves as the window's frame target, and this object as its input.
OrvDemoWindow::OrvDemoWindow(OrvDemo* demo) : m_demo(demo), m_window(demoSetup(), demo, this) {}

void OrvDemoWindow::showError(const char* format, ...) {
    va_list arguments;
    // The list stays open for the whole showErrorList call and is ended only afterwards.
    va_start(arguments, format);
    OrvDesktopWindow::showErrorList(kErrorTitle, format, arguments);
    va_end(arguments);
}

void OrvDemoWindow::onButtonPress(const GdkEventButton* event) {
    int flags = mouseFlags(event->state);
    int32_t position = mousePosition(event->x, event->y);
    // Middle, right and any other buttons reach onMouseOther with their flags unchanged.
    if (event->button == GDK_BUTTON_PRIMARY) {
        m_demo->onLeftButtonDown(flags | OrvDemo::kMouseLeftButton, position);
    } else {
        m_demo->onMouseOther(flags, position);
    }
}

void OrvDemoWindow::onButtonRelease(const GdkEventButton* event) {
    int flags = mouseFlags(event->state);
    int32_t position = mousePosition(event->x, event->y);
    if (event->button == GDK_BUTTON_PRIMARY) {
        m_demo->onLeftButtonUp(flags & ~OrvDemo::kMouseLeftButton, position);
    } else {
        m_demo->onMouseOther(flags, position);
    }
}

void OrvDemoWindow::onMotion(const GdkEventMotion* event) {
    m_demo->onMouseMove(mouseFlags(event->state), mousePosition(event->x, event->y));
}

void OrvDemoWindow::onScroll(const GdkEventScroll* event) {
    m_demo->onMouseOther(mouseFlags(event->state), mousePosition(event->x, event->y));
}
