/*
 * Ties the viewer to a GTK desktop window. The window is built from a setup with the title, About
 * text, error title and three menu items, and its frame, rate and clock calls pass straight to the
 * viewer. Button presses, motion, releases and scroll steps become the viewer's drags and zoom. A
 * model comes either from the File, Open chooser or from a file dropped on the window; both paths
 * go through openFile, which shows the viewer's error in a box or retitles the window after the
 * model. The window closes once the viewer reports it has drawn its frame limit.
 */
#include "orv_viewer_window.h"

#include <string>

#include "orv_viewer.h"

namespace {

const char kTitle[] = "orvview";

OrvDesktopWindowSetup viewerSetup() {
    OrvDesktopWindowSetup setup;
    setup.title = kTitle;
    setup.aboutText = "orvview Version 1.0";
    setup.errorTitle = OrvViewerWindow::kErrorTitle;
    // Of these commands, only kCommandOpen is handled in this file, in onCommand; the other two
    // carry OrvDesktopWindow's own command ids.
    setup.menus = {
        {"_File", "_Open ...", OrvViewerWindow::kCommandOpen},
        {"_File", "E_xit", OrvDesktopWindow::kCommandExit},
        {"_Help", "_About ...", OrvDesktopWindow::kCommandAbout},
    };
    return setup;
}

// Makes one named entry in the chooser's filter list, matching a file that fits any of the given
// globs.
void addFilter(GtkFileChooser* chooser, const char* name,
               std::initializer_list<const char*> globs) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, name);
    for (const char* glob : globs) {
        gtk_file_filter_add_pattern(filter, glob);
    }
    gtk_file_chooser_add_filter(chooser, filter);
}

}  // namespace

OrvViewerWindow::OrvViewerWindow(OrvViewer* viewer)
    : m_viewer(viewer), m_window(viewerSetup(), this, this) {}

int OrvViewerWindow::create() {
    // Drop targets are set only after the window exists, since they attach to its top-level
    // widget.
    if (m_window.create() != 0) {
        return -1;
    }
    // Files dropped anywhere on the window come as URIs.
    GtkWidget* toplevel = GTK_WIDGET(m_window.getToplevel());
    // With GTK_DEST_DEFAULT_ALL, GTK itself handles highlighting and finishing the drop; no
    // targets are given here, because add_uri_targets supplies the URI list target.
    gtk_drag_dest_set(toplevel, GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_dest_add_uri_targets(toplevel);
    g_signal_connect(toplevel, "drag-data-received", G_CALLBACK(onDrop), this);
    return 0;
}

void OrvViewerWindow::openFile(const char* path) {
    // On failure the title keeps the earlier model's name, matching the view, which still shows
    // that model.
    if (m_viewer->open(path) != 0) {
        m_window.reportError(m_viewer->getError().c_str());
        return;
    }
    showTitle();
}

void OrvViewerWindow::showTitle() {
    const std::string title = std::string(m_viewer->getModelName()) + " - " + kTitle;
    m_window.setTitle(title.c_str());
}

void OrvViewerWindow::frame(float dt) {
    m_viewer->frame(dt);
    // Checked after the frame, so the last counted frame is drawn and swapped before the window
    // closes.
    if (m_viewer->isFinished()) {
        m_window.close();
    }
}

void OrvViewerWindow::setFps(int framesPerSecond) {
    m_viewer->setFps(framesPerSecond);
}

uint32_t OrvViewerWindow::elapsedMilliseconds(int reset) {
    return m_viewer->elapsedMilliseconds(reset);
}

// The left button orbits, or pans with Shift held; the middle one pans.
void OrvViewerWindow::onButtonPress(const GdkEventButton* event) {
    // A left press with Shift held pans, and a middle press pans with or without modifiers; other
    // buttons start nothing.
    const bool pan = event->button == GDK_BUTTON_MIDDLE ||
                     (event->button == GDK_BUTTON_PRIMARY && (event->state & GDK_SHIFT_MASK) != 0);
    if (pan) {
        m_viewer->beginDrag(OrvViewer::DRAG_PAN, static_cast<int>(event->x),
                            static_cast<int>(event->y));
    } else if (event->button == GDK_BUTTON_PRIMARY) {
        m_viewer->beginDrag(OrvViewer::DRAG_ORBIT, static_cast<int>(event->x),
                            static_cast<int>(event->y));
    }
}

void OrvViewerWindow::onButtonRelease(const GdkEventButton* event) {
    // Either button ends whichever drag is on, so a middle-button pan also ends on a left release.
    if (event->button == GDK_BUTTON_PRIMARY || event->button == GDK_BUTTON_MIDDLE) {
        m_viewer->endDrag();
    }
}

void OrvViewerWindow::onMotion(const GdkEventMotion* event) {
    m_viewer->dragTo(static_cast<int>(event->x), static_cast<int>(event->y));
}

void OrvViewerWindow::onScroll(const GdkEventScroll* event) {
    // Scroll up is one step nearer and scroll down one step away; smooth and sideways scrolls do
    // nothing.
    if (event->direction == GDK_SCROLL_UP) {
        m_viewer->zoom(1.0f);
    } else if (event->direction == GDK_SCROLL_DOWN) {
        m_viewer->zoom(-1.0f);
    }
}

void OrvViewerWindow::onCommand(int command) {
    if (command == kCommandOpen) {
        chooseFile();
    }
}

// Like the About box, the chooser does not hold up the loop, so the model
// goes on being drawn behind it.
void OrvViewerWindow::chooseFile() {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        "Open a model", m_window.getToplevel(), GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    addFilter(chooser, "Models (glTF, GLB, OBJ)", {"*.gltf", "*.glb", "*.obj"});
    addFilter(chooser, "glTF 2.0 (*.gltf, *.glb)", {"*.gltf", "*.glb"});
    addFilter(chooser, "Wavefront OBJ (*.obj)", {"*.obj"});
    addFilter(chooser, "All files", {"*"});
    // The response handler gets this as self, so the window must outlive the open dialog.
    g_signal_connect(dialog, "response", G_CALLBACK(onFileChosen), this);
    gtk_widget_show_all(dialog);
}

void OrvViewerWindow::onFileChosen(GtkDialog* dialog, gint response, gpointer self) {
    char* path = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
        // The returned filename is newly allocated, and it is freed with g_free once the file is
        // opened.
        path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    }
    // The dialog is destroyed on every response; Cancel or closing the chooser leaves path null,
    // so nothing opens.
    gtk_widget_destroy(GTK_WIDGET(dialog));
    if (path != nullptr) {
        static_cast<OrvViewerWindow*>(self)->openFile(path);
        g_free(path);
    }
}

// The first file of the drop opens; a URI that names no local file is said
// to be so.
void OrvViewerWindow::onDrop(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint,
                             guint, gpointer self) {
    OrvViewerWindow* window = static_cast<OrvViewerWindow*>(self);
    gchar** uris = gtk_selection_data_get_uris(data);
    // g_strfreev accepts null, so both empty cases can free the list the same way.
    if (uris == nullptr || uris[0] == nullptr) {
        g_strfreev(uris);
        return;
    }
    // g_filename_from_uri returns null for a URI that is not a file URI, which leads to the error
    // box below.
    gchar* path = g_filename_from_uri(uris[0], nullptr, nullptr);
    if (path == nullptr) {
        const std::string text = std::string("orvview opens local files only, not ") + uris[0];
        window->m_window.reportError(text.c_str());
    } else {
        window->openFile(path);
    }
    // g_free accepts null, so path is freed after either branch.
    g_free(path);
    g_strfreev(uris);
}
