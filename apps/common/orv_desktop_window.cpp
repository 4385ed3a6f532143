#include "orv_desktop_window.h"

#include <gdk/gdkx.h>

#include <cstdio>

#include "orv_desktop_input.h"
#include "orv_frame_rate_counter.h"
#include "orv_frame_target.h"
#include "orvdemo_icon.xpm"

namespace {

const char kCommandKey[] = "orvane-command";
const int kErrorTextSize = 4096;

// Said on standard error first, where it is seen even when no box can be.
GtkWidget* newErrorBox(GtkWindow* parent, const char* title, const char* text) {
    std::fprintf(stderr, "%s: %s\n", title, text);
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                               GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(dialog), title);
    gtk_window_set_position(GTK_WINDOW(dialog),
                            parent != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    return dialog;
}

}  // namespace

OrvDesktopWindow::OrvDesktopWindow(const OrvDesktopWindowSetup& setup, OrvFrameTarget* target,
                                   OrvDesktopInput* input)
    : m_setup(setup),
      m_target(target),
      m_input(input),
      m_window(nullptr),
      m_drawingArea(nullptr),
      m_icon(nullptr),
      m_closed(false) {}

OrvDesktopWindow::~OrvDesktopWindow() {
    if (m_window != nullptr) {
        gtk_widget_destroy(m_window);
    }
    if (m_icon != nullptr) {
        g_object_unref(m_icon);
    }
}

int OrvDesktopWindow::create() {
    m_icon = gdk_pixbuf_new_from_xpm_data(orvdemo_icon_xpm);
    gdk_set_program_class(m_setup.title.c_str());

    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(m_window), m_setup.title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(m_window), FALSE);
    gtk_window_set_icon(GTK_WINDOW(m_window), m_icon);
    gtk_window_move(GTK_WINDOW(m_window), 0, 0);
    g_signal_connect(m_window, "delete-event", G_CALLBACK(onDelete), this);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), createMenuBar(), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), createDrawingArea(), FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(m_window), box);
    gtk_widget_show_all(m_window);

    // The render context covers this X window with one of its own, so the
    // drawing area must be a real X window rather than a part of the toplevel.
    GdkWindow* area = gtk_widget_get_window(m_drawingArea);
    if (area == nullptr || !GDK_IS_X11_WINDOW(area) || !gdk_window_ensure_native(area)) {
        return -1;
    }
    // Let the server map the window before a GL surface goes on it.
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
    return 0;
}

GtkWidget* OrvDesktopWindow::createMenuBar() {
    GtkWidget* bar = gtk_menu_bar_new();
    GtkWidget* menu = nullptr;
    const char* menuTitle = nullptr;
    for (const OrvDesktopMenuItem& entry : m_setup.menus) {
        if (menu == nullptr || g_strcmp0(menuTitle, entry.menu) != 0) {
            GtkWidget* title = gtk_menu_item_new_with_mnemonic(entry.menu);
            menu = gtk_menu_new();
            menuTitle = entry.menu;
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), menu);
            gtk_menu_shell_append(GTK_MENU_SHELL(bar), title);
        }
        addMenuItem(menu, entry.label, entry.command);
    }
    return bar;
}

void OrvDesktopWindow::addMenuItem(GtkWidget* menu, const char* label, int command) {
    GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
    g_object_set_data(G_OBJECT(item), kCommandKey, GINT_TO_POINTER(command));
    g_signal_connect(item, "activate", G_CALLBACK(onMenuItemActivate), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
}

GtkWidget* OrvDesktopWindow::createDrawingArea() {
    m_drawingArea = gtk_drawing_area_new();
    gtk_widget_set_size_request(m_drawingArea, kClientWidth, kClientHeight);
    gtk_widget_add_events(m_drawingArea, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                             GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK);
    g_signal_connect(m_drawingArea, "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(m_drawingArea, "button-press-event", G_CALLBACK(onButtonPress), this);
    g_signal_connect(m_drawingArea, "button-release-event", G_CALLBACK(onButtonRelease), this);
    g_signal_connect(m_drawingArea, "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(m_drawingArea, "scroll-event", G_CALLBACK(onScroll), this);
    return m_drawingArea;
}

_XDisplay* OrvDesktopWindow::getXDisplay() const {
    return GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(m_drawingArea));
}

unsigned long OrvDesktopWindow::getXWindow() const {
    return GDK_WINDOW_XID(gtk_widget_get_window(m_drawingArea));
}

void OrvDesktopWindow::setTitle(const char* title) {
    gtk_window_set_title(GTK_WINDOW(m_window), title);
}

int OrvDesktopWindow::run(OrvFrameRateCounter* counter) {
    counter->start(m_target->elapsedMilliseconds(0));
    while (!m_closed) {
        if (!gtk_events_pending()) {
            counter->idleFrame(m_target->elapsedMilliseconds(0), m_target);
            continue;
        }
        // Everything waiting is dispatched before the next frame, also after
        // the window was closed.
        while (gtk_events_pending()) {
            gtk_main_iteration_do(FALSE);
        }
    }
    return 0;
}

void OrvDesktopWindow::onCommand(int command) {
    if (command == kCommandAbout) {
        showAbout();
    } else if (command == kCommandExit) {
        m_closed = true;
    } else {
        m_input->onCommand(command);
    }
}

// The About box is modal for input, but the loop goes on rendering behind
// it: the GL surface takes no expose events, so a scene left standing would
// keep whatever the menu and the box drew over it.
void OrvDesktopWindow::showAbout() {
    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), "About");
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(m_window));
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);

    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 16);
    gtk_container_set_border_width(GTK_CONTAINER(row), 12);
    gtk_box_pack_start(GTK_BOX(row), gtk_image_new_from_pixbuf(m_icon), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), gtk_label_new(m_setup.aboutText.c_str()), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), row, TRUE, TRUE,
                       0);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    // OK, Escape and the window manager's close all end in a response.
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show_all(dialog);
}

// Like the About box, the box does not hold up the loop: the picture behind
// it goes on being drawn.
void OrvDesktopWindow::reportError(const char* text) {
    GtkWidget* dialog = newErrorBox(GTK_WINDOW(m_window), m_setup.errorTitle.c_str(), text);
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show_all(dialog);
}

void OrvDesktopWindow::showError(const char* title, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    showErrorList(title, format, arguments);
    va_end(arguments);
}

void OrvDesktopWindow::showErrorList(const char* title, const char* format, va_list arguments) {
    char text[kErrorTextSize];
    std::vsnprintf(text, sizeof(text), format, arguments);
    if (gdk_display_get_default() == nullptr) {
        std::fprintf(stderr, "%s: %s\n", title, text);
        return;
    }
    GtkWidget* dialog = newErrorBox(nullptr, title, text);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

void OrvDesktopWindow::onMenuItemActivate(GtkMenuItem* item, gpointer self) {
    int command = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kCommandKey));
    static_cast<OrvDesktopWindow*>(self)->onCommand(command);
}

gboolean OrvDesktopWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<OrvDesktopWindow*>(self)->m_closed = true;
    return TRUE;
}

gboolean OrvDesktopWindow::onDraw(GtkWidget*, cairo_t*, gpointer self) {
    // An exposed window is redrawn at once with a fixed step; such frames
    // stay out of the rate and the frame timer.
    static_cast<OrvDesktopWindow*>(self)->m_target->frame(0.016f);
    return TRUE;
}

gboolean OrvDesktopWindow::onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    // A double click arrives as two presses plus an extra event; only the
    // presses count.
    if (event->type == GDK_BUTTON_PRESS) {
        static_cast<OrvDesktopWindow*>(self)->m_input->onButtonPress(event);
    }
    return TRUE;
}

gboolean OrvDesktopWindow::onButtonRelease(GtkWidget*, GdkEventButton* event, gpointer self) {
    static_cast<OrvDesktopWindow*>(self)->m_input->onButtonRelease(event);
    return TRUE;
}

gboolean OrvDesktopWindow::onMotion(GtkWidget*, GdkEventMotion* event, gpointer self) {
    static_cast<OrvDesktopWindow*>(self)->m_input->onMotion(event);
    return TRUE;
}

gboolean OrvDesktopWindow::onScroll(GtkWidget*, GdkEventScroll* event, gpointer self) {
    static_cast<OrvDesktopWindow*>(self)->m_input->onScroll(event);
    return TRUE;
}
