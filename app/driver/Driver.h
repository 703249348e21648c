#pragma once
// Driver mode: the automation protocol on a pair of streams. Reads one JSON
// command per line from `in` and writes exactly one JSON answer per line to
// `out`, flushed after each; the game's log goes to standard error (and to
// the `log` command), never to `out`. While the session runs, anything else
// the process writes to std::cout is sent to standard error, so the answer
// stream stays clean.
//
// Screen points in commands and answers (`rect`, `click`, `drag`) are
// screenshot pixels: origin top-left, y down, as in a picture `screenshot`
// writes. Time moves only when a command runs frames (1/60 s each).
//
// Returns the exit code: 0 after `quit`, after the game asked to quit, or at
// the end of the input (the preference store is saved in each case).
#include <iosfwd>

namespace app {

class AppHost;

int runDriver(AppHost& host, std::istream& in, std::ostream& out);

} // namespace app
