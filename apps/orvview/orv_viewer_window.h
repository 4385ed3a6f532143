// OrvViewerWindow: orvview in its desktop window. The shared GTK window with
// the viewer's title (the model's name), menus (File, Open and Exit; Help,
// About) and About text; the mouse as the viewer's orbit, pan and zoom; the
// file chooser of File, Open; and model files dropped onto the window. Its
// frames go to the viewer, and the run ends when the viewer has drawn the
// frames it was asked for. The viewer and the frame counter stay the caller's.
#pragma once

#include "orv_desktop_input.h"
#include "orv_desktop_window.h"
#include "orv_frame_target.h"

class OrvFrameRateCounter;
class OrvViewer;
struct _XDisplay;

class OrvViewerWindow : public OrvDesktopInput, public OrvFrameTarget {
  public:
    static constexpr int kCommandOpen = 106;
    static constexpr const char* kErrorTitle = "Orvane Viewer Error";

    explicit OrvViewerWindow(OrvViewer* viewer);

    // Opens the window, ready for dropped files; 0 on success, -1 when the
    // drawing area has no X window of its own.
    int create();
    _XDisplay* getXDisplay() const { return m_window.getXDisplay(); }
    unsigned long getXWindow() const { return m_window.getXWindow(); }
    // Runs until the window is closed or the viewer is finished; returns the
    // program's exit code.
    int run(OrvFrameRateCounter* counter) { return m_window.run(counter); }

    // Shows the file at path, or tells in an error box why it cannot.
    void openFile(const char* path);
    // The title after the model shown.
    void showTitle();

    void frame(float dt) override;
    void setFps(int framesPerSecond) override;
    uint32_t elapsedMilliseconds(int reset) override;

    void onButtonPress(const GdkEventButton* event) override;
    void onButtonRelease(const GdkEventButton* event) override;
    void onMotion(const GdkEventMotion* event) override;
    void onScroll(const GdkEventScroll* event) override;
    void onCommand(int command) override;

  private:
    void chooseFile();
    static void onFileChosen(GtkDialog* dialog, gint response, gpointer self);
    static void onDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y,
                       GtkSelectionData* data, guint info, guint time, gpointer self);

    OrvViewer* m_viewer;
    OrvDesktopWindow m_window;
};
