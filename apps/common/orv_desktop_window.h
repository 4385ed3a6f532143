// OrvDesktopWindow: the GTK 3 window on X11 that orvdemo and orvview share. A
// fixed-size window whose client area below the menu bar is a 1024 x 768
// drawing area with a native X window for the render context; the menus the
// program lists, with File, Exit and Help, About handled here; the About box;
// the error boxes; and the loop that dispatches every pending event and
// otherwise renders an idle frame of the frame target. Mouse events and the
// other commands go to the program's input. The target and the input stay the
// caller's.
#pragma once

#include <gtk/gtk.h>

#include <cstdarg>
#include <string>
#include <vector>

class OrvDesktopInput;
class OrvFrameRateCounter;
class OrvFrameTarget;
struct _XDisplay;

// One item of the menu bar, under the menu of that title; items of one menu
// follow each other.
struct OrvDesktopMenuItem {
    const char* menu;
    const char* label;
    int command;
};

struct OrvDesktopWindowSetup {
    // The window's title and the program's class.
    std::string title;
    // The line beside the icon in the About box.
    std::string aboutText;
    // The title of the program's error boxes.
    std::string errorTitle;
    std::vector<OrvDesktopMenuItem> menus;
};

class OrvDesktopWindow {
  public:
    static constexpr int kClientWidth = 1024;
    static constexpr int kClientHeight = 768;
    static constexpr int kCommandAbout = 104;
    static constexpr int kCommandExit = 105;

    OrvDesktopWindow(const OrvDesktopWindowSetup& setup, OrvFrameTarget* target,
                     OrvDesktopInput* input);
    // Destroys the window.
    ~OrvDesktopWindow();

    OrvDesktopWindow(const OrvDesktopWindow&) = delete;
    OrvDesktopWindow& operator=(const OrvDesktopWindow&) = delete;

    // Opens the window and shows it; 0 on success, -1 when the drawing area
    // has no X window of its own.
    int create();
    // The X handles of the drawing area, for the render context.
    _XDisplay* getXDisplay() const;
    unsigned long getXWindow() const;
    GtkWindow* getToplevel() const { return GTK_WINDOW(m_window); }
    GtkWidget* getDrawingArea() const { return m_drawingArea; }
    void setTitle(const char* title);

    // Runs until the window is closed; returns the program's exit code.
    int run(OrvFrameRateCounter* counter);
    // Ends run once the events waiting now are dispatched, as File, Exit does.
    void close() { m_closed = true; }

    // An error while the program runs: written to standard error and shown
    // in an error box over the window, behind which the loop goes on.
    void reportError(const char* text);

    // Shows the formatted text in a modal error box titled title (when a
    // display is open) and writes it to standard error, where it is seen
    // even without one; returns when the box is closed.
    static void showError(const char* title, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    static void showErrorList(const char* title, const char* format, va_list arguments)
        __attribute__((format(printf, 2, 0)));

  private:
    GtkWidget* createMenuBar();
    void addMenuItem(GtkWidget* menu, const char* label, int command);
    GtkWidget* createDrawingArea();
    void onCommand(int command);
    void showAbout();

    static void onMenuItemActivate(GtkMenuItem* item, gpointer self);
    static gboolean onDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static gboolean onButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
    static gboolean onButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self);
    static gboolean onMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
    static gboolean onScroll(GtkWidget* widget, GdkEventScroll* event, gpointer self);

    OrvDesktopWindowSetup m_setup;
    OrvFrameTarget* m_target;
    OrvDesktopInput* m_input;
    GtkWidget* m_window;
    GtkWidget* m_drawingArea;
    GdkPixbuf* m_icon;
    bool m_closed;
};
