// --simulate: self-play on the rules core. Nothing of the engine, the scenes
// or SDL is started.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <system_error>

#include "app/Cli.h"
#include "app/Modes.h"
#include "game/selfplay/SelfPlay.h"

namespace app {

int runSimulate(SimulateRequest request, std::ostream& out, std::ostream& err, bool progressOnTerminal) {
    if (!request.seedGiven) {
        std::random_device device;
        request.run.seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }
    std::ofstream lines;
    if (!request.out.empty()) {
        lines.open(request.out, std::ios::binary | std::ios::trunc);
        if (!lines) {
            err << "zandri: --out: cannot write " << request.out.string() << "\n";
            return kExitEnvironment;
        }
    }

    // On a terminal, a line that counts the matches, redrawn a few times a
    // second; elsewhere (a pipe, a log file) nothing.
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastShown{};
    Zandri::selfplay::ProgressFn progress;
    if (progressOnTerminal)
        progress = [&](std::int64_t done, std::int64_t total) {
            const Clock::time_point now = Clock::now();
            if (done != total && now - lastShown < std::chrono::milliseconds(200)) return;
            lastShown = now;
            err << "\r" << done << " / " << total << " matches (" << done * 100 / total << " %)" << std::flush;
        };

    const Clock::time_point started = Clock::now();
    std::optional<Zandri::selfplay::Summary> summary;
    try {
        summary.emplace(Zandri::selfplay::simulate(request.run, request.out.empty() ? nullptr : &lines, progress));
    } catch (const Zandri::selfplay::SimulationError& e) {
        err << "zandri: --simulate: " << e.what() << "\n";
        return 2;
    } catch (const std::system_error& e) {
        // Most likely more threads than the system gives one process.
        if (progressOnTerminal) err << "\n";
        err << "zandri: --simulate: " << e.what() << "\n";
        return kExitEnvironment;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (progressOnTerminal) err << "\r\033[K" << std::flush;
    if (lines.is_open()) {
        lines.close();
        if (!lines) {
            err << "zandri: --out: writing " << request.out.string() << " failed\n";
            return kExitEnvironment;
        }
    }
    summary->write(out, seconds, Zandri::selfplay::threadCount(request.run));
    return 0;
}

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

} // namespace app
