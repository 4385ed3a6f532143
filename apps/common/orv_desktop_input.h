// OrvDesktopInput: what a program does with the input of its OrvDesktopWindow:
// the drawing area's mouse events and the menu commands the window does not
// handle itself (About and Exit it does). The window never owns its input.
#pragma once

#include <gtk/gtk.h>

class OrvDesktopInput {
  public:
    virtual ~OrvDesktopInput() = default;

    // Single presses only: a double click's extra event is not passed on.
    virtual void onButtonPress(const GdkEventButton* event) = 0;
    virtual void onButtonRelease(const GdkEventButton* event) = 0;
    virtual void onMotion(const GdkEventMotion* event) = 0;
    virtual void onScroll(const GdkEventScroll* event) = 0;
    virtual void onCommand(int command) = 0;
};
