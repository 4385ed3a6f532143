/*
 * Implements OrvTutorialRun's argument reading and its screenshot at the end of the run; loop in
 * the header calls finish when the frame number equals frames. The CLI11 app is built inside parse
 * and lives only for that call.
 */
#include "orv_tutorial_run.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "orvane.h"

namespace {

constexpr int kExitUsage = 2;
// -1 cannot be taken for an exit code, which is 0 after --help or kExitUsage.
constexpr int kGoOn = -1;

}  // namespace

OrvTutorialRun::OrvTutorialRun(const char* name, const char* description)
    : name(name), description(description) {}

int OrvTutorialRun::parse(int argc, char** argv) {
    CLI::App cli{description, name};
    CLI::Option* framesOption =
        cli.add_option("--frames", frames, "Stop after N frames (0: run until closed)")
            ->check(CLI::Range(0, 1000000));
    cli.add_option("--screenshot", screenshot, "Write the last frame to this PNG file")
        ->needs(framesOption);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::ParseError& error) {
        cli.exit(error);
        std::fprintf(stderr, "%s", cli.help().c_str());
        return kExitUsage;
    }
    return kGoOn;
}

int OrvTutorialRun::finish() const {
    if (screenshot.empty()) {
        return 0;
    }
    OrvImage image = {};
    int result = OrvRenderer::getInstance()->readBackBuffer(&image);
    if (result == 0) {
        result = OrvPngCodec::write(screenshot.c_str(), &image);
    }
    image.release();
    if (result != 0) {
        std::fprintf(stderr, "%s: the frame could not be written to %s\n", name.c_str(),
                     screenshot.c_str());
        return 1;
    }
    return 0;
}
