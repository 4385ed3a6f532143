/*
 * Lets GTK strip its own options first, then lets CLI11 read the rest, and maps each outcome to
 * kRun or an exit code.
 */
#include "orv_gtk_command_line.h"

#include <gtk/gtk.h>

#include <cstdio>

int OrvGtkCommandLine::parse(CLI::App* cli, int* argc, char*** argv) {
    if (!gtk_parse_args(argc, argv)) {
        std::fprintf(stderr, "%s", cli->help().c_str());
        return kExitUsage;
    }
    try {
        cli->parse(*argc, *argv);
    } catch (const CLI::CallForHelp& help) {
        return cli->exit(help);
    } catch (const CLI::ParseError& error) {
        // exit prints CLI11's reason for the refusal; its return code is replaced by kExitUsage.
        cli->exit(error);
        std::fprintf(stderr, "%s", cli->help().c_str());
        return kExitUsage;
    }
    return kRun;
}
