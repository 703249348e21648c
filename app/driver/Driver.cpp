#include "app/driver/Driver.h"

#include <iostream>
#include <istream>
#include <ostream>
#include <string>

#include "app/AppHost.h"
#include "app/driver/DriverSession.h"

namespace app {

namespace {

// Reads one line into `line` without its break, keeping at most `limit` bytes
// and skipping the rest, so a line of any length costs bounded memory (a
// line kept at the limit is over the session's bound and refused there).
// False at the end of the input when nothing was read.
bool readBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit) line.push_back(static_cast<char>(c));
    }
}

// Sends std::cout to standard error for the life of the guard, while answers
// keep going to the stream they were meant for.
class StdoutGuard {
public:
    explicit StdoutGuard(std::ostream& out) : answers_(out.rdbuf()), saved_(std::cout.rdbuf()) {
        std::cout.rdbuf(std::cerr.rdbuf());
    }
    ~StdoutGuard() { std::cout.rdbuf(saved_); }
    StdoutGuard(const StdoutGuard&) = delete;
    StdoutGuard& operator=(const StdoutGuard&) = delete;
    std::ostream& answers() { return answers_; }

private:
    std::ostream answers_;
    std::streambuf* saved_;
};

} // namespace

int runDriver(AppHost& host, std::istream& in, std::ostream& out) {
    host.engine().log().setEchoToStderr(true);
    StdoutGuard guard(out);
    driver::Session session(host);
    std::string line;
    while (!session.ended() && readBoundedLine(in, line, driver::Session::kMaxLineBytes + 1)) {
        const nlohmann::json answer = session.handle(line);
        guard.answers() << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        guard.answers().flush();
    }
    if (!session.ended()) {
        // The input ended without `quit`: close as a normal exit would.
        try {
            host.saveForExit();
        } catch (const std::exception& e) {
            std::cerr << "[error] saving the preferences at the end of the input failed: " << e.what() << '\n';
        }
    }
    return 0;
}

} // namespace app
