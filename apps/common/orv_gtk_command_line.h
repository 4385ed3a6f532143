// OrvGtkCommandLine: the command line of a GTK program read with CLI11. GTK
// takes its own options (--display and the like) out first, without opening
// a display; CLI11 reads what is left into the program's options.
#pragma once

#include <CLI/CLI.hpp>

class OrvGtkCommandLine {
  public:
    // What parse returns when the program is to run on.
    static constexpr int kRun = -1;
    static constexpr int kExitUsage = 2;

    // kRun, or the code to exit with: 0 after --help (the usage on standard
    // output), kExitUsage after an argument refused (the reason and the usage
    // on standard error).
    static int parse(CLI::App* cli, int* argc, char*** argv);
};
