#pragma once
// One automation session: turns each command line into exactly one answer
// object and runs the frames the command asks for. A session never throws:
// malformed lines, unknown operations, bad fields and failures inside the
// game all become `{"ok": false, "error": "<sentence>"}`.
#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {
class AppHost;
}

namespace app::driver {

class Session {
public:
    // Longest run a single `step` or `frames` command may ask for: ten
    // minutes of play answer within seconds, and a longer wait is a loop of
    // commands, so a session never goes silent for minutes.
    static constexpr double kMaxStepSeconds = 600.0;
    static constexpr int kMaxFrames = static_cast<int>(kMaxStepSeconds * 60);
    static constexpr int kMaxDragSteps = 600;
    // Longest command line read; a longer one is refused unread (the reader
    // keeps at most one byte more and skips the rest of the line).
    static constexpr std::size_t kMaxLineBytes = 64u << 10;
    // Deepest nesting of a command (commands nest two or three levels).
    static constexpr int kMaxLineDepth = 32;

    // A session is a fresh run of the game: the game's process-wide fields
    // start from their first values, as in a new process, even when an
    // earlier session ran in this one.
    explicit Session(AppHost& host);

    // The answer to one line (without its line break).
    nlohmann::json handle(std::string_view line);
    // True once a `quit` was answered or the game itself asked to quit; the
    // caller then ends the program with exit code 0.
    bool ended() const { return ended_; }

private:
    nlohmann::json dispatch(const nlohmann::json& command);

    nlohmann::json opLoad(const nlohmann::json& command);
    nlohmann::json opScenes(const nlohmann::json& command);
    nlohmann::json opStep(const nlohmann::json& command);
    nlohmann::json opFrames(const nlohmann::json& command);
    nlohmann::json opTree(const nlohmann::json& command);
    nlohmann::json opFind(const nlohmann::json& command);
    nlohmann::json opLog(const nlohmann::json& command);
    nlohmann::json opPrefs(const nlohmann::json& command);
    nlohmann::json opState(const nlohmann::json& command);
    nlohmann::json opAnalytics(const nlohmann::json& command);
    nlohmann::json opAds(const nlohmann::json& command);
    nlohmann::json opScreenshot(const nlohmann::json& command);
    nlohmann::json opClick(const nlohmann::json& command);
    nlohmann::json opDrag(const nlohmann::json& command);
    nlohmann::json opKey(const nlohmann::json& command);
    nlohmann::json opOptions(const nlohmann::json& command);
    nlohmann::json opQuit(const nlohmann::json& command);

    AppHost& host_;
    bool ended_ = false;
};

} // namespace app::driver
