// orvview: a model viewer. It opens a window, shows the glTF 2.0 or OBJ model
// given on the command line framed from its bounds, and lets the mouse turn,
// zoom and pan the view; File, Open or a file dropped onto the window shows
// another. A program that cannot start (no display, no OpenGL context, a
// file that does not load) says why in an error box and on standard error,
// and ends with a non-zero exit code. "--frames N" ends the run after N
// frames and "--screenshot PATH" writes the picture shown at the end, for
// scripts; such a run shows its errors on standard error alone. "--help" shows the usage; any other
// argument that is not GTK's own is refused with the usage and exit code 2, before a display is
// needed.
#include <CLI/CLI.hpp>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "orv_desktop_window.h"
#include "orv_frame_rate_counter.h"
#include "orv_gtk_command_line.h"
#include "orv_viewer.h"
#include "orv_viewer_window.h"

namespace {

const char kDescription[] =
    "The Orvane model viewer: shows a glTF 2.0 (.gltf, .glb) or Wavefront OBJ (.obj) model\n"
    "in a window, framed from its bounds, with its name, its triangle count and the frame\n"
    "rate. Drag with the left mouse button to turn the view about the model, turn the\n"
    "wheel to zoom, drag with the middle button (or Shift and the left button) to pan.\n"
    "File, Open chooses another model, and a model file dropped onto the window opens.\n"
    "A file that does not load is shown in an error box and on standard error; when the\n"
    "first one does not, or there is no display, orvview ends with exit code 1.";

struct Options {
    std::string file;
    int frames = 0;
    std::string screenshot;
};

// The program's own arguments: OrvGtkCommandLine::kRun, or the code to exit
// with.
int parseArguments(int* argc, char*** argv, Options* options) {
    CLI::App cli{kDescription, "orvview"};
    cli.add_option("FILE", options->file, "The model to show")->required();
    cli.add_option("--frames", options->frames,
                   "End after drawing this many frames; errors then go to standard error "
                   "only, with no box")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options->screenshot,
                   "Write the picture shown at the end to this PNG file");
    return OrvGtkCommandLine::parse(&cli, argc, argv);
}

// A scripted run (--frames) ends by itself, so its errors go to standard
// error alone: no box waits there for a click that never comes.
int failStart(const Options& options, const std::string& text) {
    if (options.frames > 0) {
        std::fprintf(stderr, "%s: %s\n", OrvViewerWindow::kErrorTitle, text.c_str());
    } else {
        OrvDesktopWindow::showError(OrvViewerWindow::kErrorTitle, "%s", text.c_str());
    }
    return EXIT_FAILURE;
}

// The engine is stopped before the error is shown, so that the log is
// complete and closed whatever the user does next.
int failStart(const Options& options, OrvViewer* viewer) {
    const std::string error = viewer->getError();
    viewer->shutdown();
    return failStart(options, error);
}

int view(const Options& options) {
    OrvViewer viewer;
    OrvViewerWindow window(&viewer);
    if (window.create() != 0) {
        return failStart(options, "The viewer's window has no X window to draw into.");
    }
    if (viewer.init(window.getXDisplay(), window.getXWindow(), OrvDesktopWindow::kClientWidth,
                    OrvDesktopWindow::kClientHeight) != 0 ||
        viewer.open(options.file.c_str()) != 0) {
        return failStart(options, &viewer);
    }
    window.showTitle();
    viewer.setFrameLimit(options.frames);

    OrvFrameRateCounter counter;
    int exitCode = window.run(&counter);
    if (!options.screenshot.empty() && viewer.saveScreenshot(options.screenshot.c_str()) != 0) {
        std::fprintf(stderr,
                     "orvview: the screenshot could not be written to %s (Orvane.log says why).\n",
                     options.screenshot.c_str());
        exitCode = EXIT_FAILURE;
    }
    viewer.shutdown();
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    // The render context draws with GLX on the drawing area's X window.
    gdk_set_allowed_backends("x11");
    Options options;
    const int parsed = parseArguments(&argc, &argv, &options);
    if (parsed != OrvGtkCommandLine::kRun) {
        return parsed;
    }
    if (!gtk_init_check(&argc, &argv)) {
        const char* display = std::getenv("DISPLAY");
        OrvDesktopWindow::showError(
            OrvViewerWindow::kErrorTitle,
            "orvview needs a display: no X display could be opened [DISPLAY=%s]. To render a "
            "model into a PNG without one, run orvrender (orvrender --model FILE out.png).",
            display ? display : "");
        return EXIT_FAILURE;
    }
    return view(options);
}
