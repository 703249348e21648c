#pragma once
// The command line of `zandri`: what it accepts (see --help) and the options
// it yields.
#include <string>
#include <vector>

#include "app/AppHost.h"

namespace app {

inline constexpr const char* kVersion = "0.3.0";

struct CliResult {
    // False when the program should end at once with `exitCode` (after
    // --help, --version or a usage error); `message` then holds what to print
    // (to standard output for help and version, to standard error otherwise).
    bool run = true;
    int exitCode = 0;
    std::string message;
    AppOptions options;
};

// `args` excludes the program name.
CliResult parseCommandLine(const std::vector<std::string>& args);
CliResult parseCommandLine(int argc, const char* const* argv);

} // namespace app
