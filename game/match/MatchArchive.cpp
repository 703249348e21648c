/*
 * Keeps the unfinished match and the per-mode statistics in one SQLite file. Each operation opens
 * its own Connection, which creates the schema if needed and closes the file on leaving scope, so
 * no database handle is held between calls. Writes run inside Connection::transaction, which
 * commits or rolls back and records the outcome in a process-wide set of failing files.
 * saveFailing and notice read that set, so a failure seen by one MatchArchive object is visible
 * through another on the same path.
 */
#include "game/match/MatchArchive.h"

#include <sqlite3.h>

#include <mutex>
#include <set>
#include <system_error>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/sqlite_file.h"

namespace Zandri {

namespace fs = std::filesystem;

namespace {

// Run on every open, hence IF NOT EXISTS. The CHECK on id limits saved_match to a single row, and
// statistics has one row per mode key.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS saved_match(id INTEGER PRIMARY KEY CHECK (id = 1), record TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS statistics(mode TEXT PRIMARY KEY NOT NULL, played INTEGER NOT NULL, won INTEGER NOT "
    "NULL,"
    " drawn INTEGER NOT NULL, best_score INTEGER NOT NULL, best_placement INTEGER NOT NULL, total_score INTEGER NOT "
    "NULL,"
    " current_streak INTEGER NOT NULL, longest_streak INTEGER NOT NULL, hints_used INTEGER NOT NULL DEFAULT 0)"
    " WITHOUT ROWID;";

using engine::sqlite::exec;
using engine::sqlite::Statement;

// The archive files whose last write failed, for the notice on screen. The
// archive is a value made for each operation; this is what outlives it.
std::mutex failingMutex;
std::set<std::string> failingFiles;

// A later successful write to the same file clears its entry. An empty path means there is no
// archive, which does not count as failing.
void noteWrite(const fs::path& file, bool ok) {
    if (file.empty()) return;
    const std::lock_guard lock(failingMutex);
    if (ok) failingFiles.erase(file.string());
    else failingFiles.insert(file.string());
}

// One open connection with the schema in place, for one operation.
class Connection {
public:
    // Construction never reports failure by itself: db_ stays null and callers find out through
    // the bool conversion, get or transaction.
    Connection(const fs::path& file, engine::Log& log) : file_(file), log_(log) {
        if (file.empty()) return;
        // The second attempt happens only after a damaged file was moved away; any other failure
        // returns at once.
        for (int attempt = 0; attempt < 2 && db_ == nullptr; ++attempt) {
            engine::sqlite::Opened opened = engine::sqlite::openDurable(file);
            if (opened.db && !exec(opened.db, kSchema)) {
                // Code and message are copied before closing, because the error text belongs to
                // the connection. A failed schema is then handled like a failed open, including
                // the damage test.
                opened.code = sqlite3_extended_errcode(opened.db);
                opened.message = sqlite3_errmsg(opened.db);
                sqlite3_close_v2(opened.db);
                opened.db = nullptr;
            }
            if (opened.db) {
                db_ = opened.db;
                break;
            }
            if (!engine::sqlite::isDamaged(opened.code) || attempt > 0) {
                log_.error("MatchArchive: cannot open " + file.string() + ": " + opened.message);
                return;
            }
            // A damaged file is set aside so that the next match and record start afresh.
            std::error_code ec;
            const fs::path aside = file.string() + ".damaged";
            engine::sqlite::moveAside(file, aside, ec);
            if (ec) {
                log_.error("MatchArchive: " + file.string() + " is damaged (" + opened.message +
                           ") and cannot be moved aside: " + ec.message());
                return;
            }
            log_.error("MatchArchive: " + file.string() + " is damaged (" + opened.message + "), moved to " +
                       aside.string());
        }
    }
    // sqlite3_close_v2 accepts null, so a connection that never opened needs no special case.
    ~Connection() { sqlite3_close_v2(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }

    // Runs `body` in one transaction; false (rolled back, logged) when any step fails.
    // Every write goes through here, so the record of failing files is kept
    // whether the file could not be opened or the write itself failed.
    template <class Body>
    bool transaction(const char* what, Body&& body) {
        if (!db_) {
            noteWrite(file_, false);
            return false;
        }
        // IMMEDIATE claims the write lock up front, so contention shows up here and not halfway
        // through the body.
        bool ok = exec(db_, "BEGIN IMMEDIATE");
        // Short-circuiting skips the body when BEGIN failed, and COMMIT when the body failed.
        ok = ok && body(db_);
        ok = ok && exec(db_, "COMMIT");
        if (!ok) {
            // The message is read before ROLLBACK, which would replace the connection's last
            // error.
            log_.error(std::string("MatchArchive: cannot ") + what + ": " + sqlite3_errmsg(db_));
            exec(db_, "ROLLBACK");
        }
        noteWrite(file_, ok);
        return ok;
    }

private:
    fs::path file_;
    engine::Log& log_;
    sqlite3* db_ = nullptr;
};

// Uses the mode's numeric value as its index into AllStatistics.
std::size_t slot(rules::StatsMode mode) { return static_cast<std::size_t>(mode); }

} // namespace

MatchArchive::MatchArchive(fs::path folder, engine::Log& log) : log_(&log) {
    // An empty folder leaves file_ empty: writes then return false without raising the notice.
    if (!folder.empty()) file_ = std::move(folder) / fileName;
}

MatchArchive MatchArchive::of(engine::Engine& engine) {
    // The archive lives in the same folder as the preferences file.
    const fs::path& prefs = engine.prefs().filePath();
    return MatchArchive(prefs.empty() ? fs::path{} : prefs.parent_path(), engine.log());
}

bool MatchArchive::saveMatch(const std::string& record) {
    Connection db(file_, *log_);
    return db.transaction("save the match", [&record](sqlite3* h) {
        // The fixed id makes each save replace the previous one. The statement is local to the
        // body, so it is finalized before COMMIT.
        Statement put(h, "INSERT OR REPLACE INTO saved_match(id, record) VALUES (1, ?1)");
        if (!put) return false;
        // The length is passed explicitly, so the record need not end at a NUL, and
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        sqlite3_bind_text(put.get(), 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
        return sqlite3_step(put.get()) == SQLITE_DONE;
    });
}

std::optional<std::string> MatchArchive::loadMatch() const {
    Connection db(file_, *log_);
    Statement get(db.get(), "SELECT record FROM saved_match WHERE id = 1");
    if (!get || sqlite3_step(get.get()) != SQLITE_ROW) return std::nullopt;
    const auto* text = sqlite3_column_text(get.get(), 0);
    if (text == nullptr) return std::string{};
    // The byte count is asked for after the text, since fetching the text may convert the value
    // and change its size.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(get.get(), 0)));
}

void MatchArchive::discardMatch() {
    Connection db(file_, *log_);
    db.transaction("discard the saved match", [](sqlite3* h) { return exec(h, "DELETE FROM saved_match"); });
}

MatchArchive::AllStatistics MatchArchive::loadStatistics() const {
    // Modes without a stored row keep these zeros, as does everything when the query cannot be
    // prepared.
    AllStatistics all{};
    Connection db(file_, *log_);
    Statement get(db.get(),
                  "SELECT mode, played, won, drawn, best_score, best_placement, total_score, current_streak,"
                  " longest_streak, hints_used FROM statistics");
    if (!get) return all;
    while (sqlite3_step(get.get()) == SQLITE_ROW) {
        const auto* key = sqlite3_column_text(get.get(), 0);
        if (key == nullptr) continue;
        // Rows are matched by key text, not by number, so a row with an unknown key is ignored.
        for (rules::StatsMode mode : rules::kAllStatsModes) {
            if (rules::statsModeKey(mode) != reinterpret_cast<const char*>(key)) continue;
            rules::ModeStatistics& s = all[slot(mode)];
            // Negative stored counts read as 0: a stored -3 becomes 0.
            const auto col = [&get](int i) { return std::max(0, sqlite3_column_int(get.get(), i)); };
            s.played = col(1);
            s.won = col(2);
            s.drawn = col(3);
            s.bestScore = col(4);
            s.bestPlacement = col(5);
            s.totalScore = std::max<sqlite3_int64>(0, sqlite3_column_int64(get.get(), 6));
            s.currentStreak = col(7);
            s.longestStreak = col(8);
            s.hintsUsed = col(9);
        }
    }
    return all;
}

rules::ModeStatistics MatchArchive::recordMatch(const rules::MatchResult& result) {
    AllStatistics all = loadStatistics();
    // Works on a copy, leaving the stored figures in all for the failure case.
    rules::ModeStatistics updated = all[slot(result.mode)];
    rules::recordMatch(updated, result);
    Connection db(file_, *log_);
    const bool ok = db.transaction("record the match", [&](sqlite3* h) {
        // REPLACE swaps the whole row, so every column has to be bound, including those this match
        // did not change.
        Statement put(
            h,
            "INSERT OR REPLACE INTO statistics(mode, played, won, drawn, best_score, best_placement,"
            " total_score, current_streak, longest_streak, hints_used) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
        if (!put) return false;
        const std::string key = rules::statsModeKey(result.mode);
        sqlite3_bind_text(put.get(), 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(put.get(), 2, updated.played);
        sqlite3_bind_int(put.get(), 3, updated.won);
        sqlite3_bind_int(put.get(), 4, updated.drawn);
        sqlite3_bind_int(put.get(), 5, updated.bestScore);
        sqlite3_bind_int(put.get(), 6, updated.bestPlacement);
        sqlite3_bind_int64(put.get(), 7, updated.totalScore);
        sqlite3_bind_int(put.get(), 8, updated.currentStreak);
        sqlite3_bind_int(put.get(), 9, updated.longestStreak);
        sqlite3_bind_int(put.get(), 10, updated.hintsUsed);
        return sqlite3_step(put.get()) == SQLITE_DONE;
    });
    // If the write failed, the caller gets the figures as they were loaded, without this match.
    return ok ? updated : all[slot(result.mode)];
}

bool MatchArchive::saveFailing() const {
    if (file_.empty()) return false;
    // The set is shared by all archive objects, so even reading it takes the lock.
    const std::lock_guard lock(failingMutex);
    return failingFiles.count(file_.string()) != 0;
}

std::string MatchArchive::notice() const {
    // An empty string means there is nothing to show.
    return saveFailing() ? "The match and statistics cannot be saved right now; the game goes on." : std::string{};
}

void MatchArchive::resetStatistics() {
    Connection db(file_, *log_);
    // Deleting the rows is enough, because loadStatistics gives zeros for a mode with no row.
    db.transaction("reset the statistics", [](sqlite3* h) { return exec(h, "DELETE FROM statistics"); });
}

} // namespace Zandri
