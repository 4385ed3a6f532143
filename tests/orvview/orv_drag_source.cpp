// A file manager's part in a drop, for the tests: a small GTK window titled
// "drag source" whose whole area drags the file given as a URI, as a file
// manager drags a file. A test presses the mouse in it, moves onto orvview's
// window and lets go there: the drop travels over the X display's own drag
// and drop protocol, as a user's would. Ends after the drag, or after 30
// seconds when none came.
#include <gtk/gtk.h>

#include <cstdio>

namespace {

const int kSize = 200;
// Beside orvview's window, which stands at the screen's top left corner.
const int kLeft = 1200;
const int kTop = 100;
const unsigned kGiveUpSeconds = 30;

struct Drag {
    gchar* uri;
};

void onDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint,
                   gpointer self) {
    gchar* uris[] = {static_cast<Drag*>(self)->uri, nullptr};
    gtk_selection_data_set_uris(data, uris);
}

void onDragEnd(GtkWidget*, GdkDragContext*, gpointer) {
    gtk_main_quit();
}

gboolean giveUp(gpointer) {
    std::fprintf(stderr, "orv_drag_source: no drag came\n");
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv) || argc != 2) {
        std::fprintf(stderr, "usage: orv_drag_source FILE (with a display)\n");
        return 2;
    }
    Drag drag = {g_filename_to_uri(argv[1], nullptr, nullptr)};
    if (drag.uri == nullptr) {
        std::fprintf(stderr, "orv_drag_source: %s is not an absolute file name\n", argv[1]);
        return 2;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), kSize, kSize);
    gtk_window_move(GTK_WINDOW(window), kLeft, kTop);
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_add_uri_targets(area);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(onDragDataGet), &drag);
    g_signal_connect(area, "drag-end", G_CALLBACK(onDragEnd), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_timeout_add_seconds(kGiveUpSeconds, giveUp, nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    g_free(drag.uri);
    return 0;
}
