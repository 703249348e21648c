#pragma once
// The command line of `zandri`: what it accepts (see --help), the options it
// yields, and the manual page made from the same option table.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "game/selfplay/Records.h"

#ifndef ZANDRI_VERSION
#error "ZANDRI_VERSION is set by the build from the project's version"
#endif

namespace app {

inline constexpr const char* kVersion = ZANDRI_VERSION;

// A self-play run asked for with --simulate: no window, no scene, only the
// rules core.
struct SimulateRequest {
    Zandri::selfplay::SimulationOptions run;
    // Where the JSON lines go; empty: nowhere.
    std::filesystem::path out;
    // Whether --seed was given; without it the run takes a new seed.
    bool seedGiven = false;
};

struct CliResult {
    // False when the program should end at once with `exitCode` (after
    // --help, --version or a usage error); `message` then holds what to print
    // (to standard output for help and version, to standard error otherwise).
    bool run = true;
    int exitCode = 0;
    std::string message;
    AppOptions options;
    // Set when the program runs self-play instead of a game.
    std::optional<SimulateRequest> simulate;
};

// `args` excludes the program name.
CliResult parseCommandLine(const std::vector<std::string>& args);
CliResult parseCommandLine(int argc, const char* const* argv);

// The manual page zandri(6) in roff (man) format: the description and every
// option with the texts of --help, then exit status, environment and files.
// `date` is the release day (YYYY-MM-DD); `dataFromProgram` the data folder's
// path relative to the program's folder, as installed.
std::string manPage(const std::string& date, const std::string& dataFromProgram);

} // namespace app
