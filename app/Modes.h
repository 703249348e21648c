#pragma once
// The ways the program runs a game once the host is built. Each returns the
// process's exit code and writes its own error messages to standard error.
#include <chrono>
#include <iosfwd>

namespace app {

class AppHost;
struct SimulateRequest;

// Exit code for a fault in the surroundings (no display, missing font,
// unusable data folder), as opposed to a usage error of the command line.
inline constexpr int kExitEnvironment = 2;

// Opens the window and runs until the window closes or the game quits.
// `started` is when the process began, for the start-up time line in the log.
int runWindow(AppHost& host, std::chrono::steady_clock::time_point started);

// Loads the start scene, runs the options' screenshot time of game time
// headless, writes the frame as PNG.
int runScreenshot(AppHost& host);

// Plays the self-play run, writes its JSON lines to the request's file and
// its summary to `out`; messages and, when `progressOnTerminal`, a progress
// line go to `err`. Takes a new seed when none was given.
int runSimulate(SimulateRequest request, std::ostream& out, std::ostream& err, bool progressOnTerminal);
// Whether standard error is a terminal (progress is shown only there).
bool standardErrorIsTerminal();

} // namespace app
