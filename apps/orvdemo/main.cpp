// orvdemo: opens the demo window, starts the engine and the scene on it, and
// runs the loop until the window is closed. A program that cannot start says
// why and ends with a non-zero exit code. "--screenshot PATH" (opt-in, for
// scripts) writes the frame drawn three seconds after start as a PNG.
// "--help" shows the usage; any other argument that is not GTK's own is
// refused with the usage and exit code 2, before a display is needed.
#include <CLI/CLI.hpp>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "orv_demo.h"
#include "orv_demo_window.h"
#include "orv_frame_rate_counter.h"
#include "orv_gtk_command_line.h"

namespace {

constexpr uint32_t kScreenshotMilliseconds = 3000;

// The program's own arguments: OrvGtkCommandLine::kRun, or the code to exit
// with.
int parseArguments(int* argc, char*** argv, std::string* screenshot) {
    CLI::App cli{"The Orvane demo: a lit, shader-twisted box over a grid in a window.", "orvdemo"};
    cli.add_option("--screenshot", *screenshot,
                   "Write the frame drawn three seconds after start to this PNG file");
    return OrvGtkCommandLine::parse(&cli, argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
    // The render context draws with GLX on the drawing area's X window.
    gdk_set_allowed_backends("x11");
    std::string screenshot;
    const int parsed = parseArguments(&argc, &argv, &screenshot);
    if (parsed != OrvGtkCommandLine::kRun) {
        return parsed;
    }
    if (!gtk_init_check(&argc, &argv)) {
        const char* display = std::getenv("DISPLAY");
        OrvDemoWindow::showError(
            "%s\norvdemo needs a display: no X display could be opened "
            "[DISPLAY=%s]. To render the scene into a PNG without one, run "
            "orvrender (orvrender out.png).",
            OrvDemo::kErrorNoRenderContext, display ? display : "");
        return EXIT_FAILURE;
    }

    OrvDemo demo;
    OrvDemoWindow window(&demo);
    if (window.create() != 0) {
        OrvDemoWindow::showError("%s\nThe demo window has no X window to draw into.",
                                 OrvDemo::kErrorNoRenderContext);
        return EXIT_FAILURE;
    }
    if (demo.init(window.getXDisplay(), window.getXWindow(), OrvDemoWindow::kClientWidth,
                  OrvDemoWindow::kClientHeight) != 0) {
        // The engine is stopped before the box is shown, so that the log is
        // complete and closed whatever the user does next.
        demo.shutdown();
        OrvDemoWindow::showError("%s", demo.getError().c_str());
        return EXIT_FAILURE;
    }

    if (!screenshot.empty()) {
        demo.requestScreenshot(screenshot.c_str(), kScreenshotMilliseconds);
    }

    OrvFrameRateCounter counter;
    int exitCode = window.run(&counter);
    demo.shutdown();
    return exitCode;
}
