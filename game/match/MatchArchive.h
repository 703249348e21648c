#pragma once
// The match's own file in the data folder, beside the preference store:
// <folder>/match.sqlite3 holds the match in progress (one row) and the
// statistics (one row per mode). Every change is one SQLite transaction (WAL
// journal, full sync), so a process killed at any moment leaves the last
// saved match and record. The file is opened for each operation; nothing
// stays open between turns.
//
// A file SQLite reports as damaged is moved aside (logged) and started
// afresh; any other failure (full disk, read-only folder) is logged and the
// file is kept. No operation throws.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "game/rules/Statistics.h"

namespace engine {
class Engine;
class Log;
} // namespace engine

namespace Zandri {

class MatchArchive {
public:
    static constexpr const char* fileName = "match.sqlite3";
    using AllStatistics = std::array<rules::ModeStatistics, rules::kStatsModes>;

    // An empty folder gives an archive that keeps nothing (a game whose
    // preferences live in memory only).
    MatchArchive(std::filesystem::path folder, engine::Log& log);
    // The archive beside the engine's preference store.
    static MatchArchive of(engine::Engine& engine);

    // Replaces the saved match; false when it could not be written.
    bool saveMatch(const std::string& record);
    // The saved record, if there is one (unchecked: decoding is the caller's).
    std::optional<std::string> loadMatch() const;
    bool hasMatch() const { return loadMatch().has_value(); }
    void discardMatch();

    AllStatistics loadStatistics() const;
    // Adds the match to its mode's record in one transaction; the record as
    // stored afterwards (the old one when the write failed).
    rules::ModeStatistics recordMatch(const rules::MatchResult& result);
    void resetStatistics();

    // True while the last write to this file (by any archive of it) failed:
    // the match or record on disk is older than the game's.
    bool saveFailing() const;
    // A short sentence for the player while saveFailing(), else empty.
    std::string notice() const;

    bool persistent() const { return !file_.empty(); }
    const std::filesystem::path& filePath() const { return file_; }

private:
    std::filesystem::path file_;
    engine::Log* log_;
};

} // namespace Zandri
