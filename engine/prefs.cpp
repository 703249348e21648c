/*
 * Keeps three layers in step: values_, which the getters and setters use, saved_, the last state
 * known to match the disk, and the SQLite file. Opening checks the file, loads it into saved_ and
 * copies that to values_; a damaged file is moved aside and the open retried, a busy one raises an
 * error, and other trouble leaves the store in memory. Saving rewrites the whole table in one
 * transaction and only then updates saved_. While the file is unreadable, deletions are recorded
 * separately so that the next save can merge them with its content.
 */
#include "engine/prefs.h"

#include "engine/log.h"
#include "engine/sqlite_file.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

using sqlite::exec;
using sqlite::Statement;

namespace {

// The value column has no declared type, so SQLite keeps each value as it was bound. The loader
// relies on this to tell integers, floats and texts apart; a float 2.0 does not come back as an
// integer.
constexpr const char* createSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// The stamp has no colons or spaces, so it fits in a file name. It resolves only to seconds, which
// is why moveAside still checks for a name already taken.
std::string utcStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

} // namespace

// The base class is initialised before folder_, so the message reads the folder before it is moved
// from.
PreferenceStoreError::PreferenceStoreError(fs::path folder, const std::string& reason)
    : std::runtime_error("cannot use the data folder " + folder.string() + ": " + reason), folder_(std::move(folder)) {}

PreferenceStore::PreferenceStore(Log& log) : log_(log) {}

PreferenceStore::PreferenceStore(const fs::path& folder, Log& log) : log_(log) { open(folder); }

PreferenceStore::~PreferenceStore() { close(); }

void PreferenceStore::close() {
    if (db_) sqlite3_close_v2(db_);
    // Clearing the pointer lets close() run repeatedly, as it does across open, reopen and the
    // destructor.
    db_ = nullptr;
}

void PreferenceStore::open(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        throw PreferenceStoreError(folder, ec ? ec.message() : "not a folder");
    }
    {
        // SQLite would only report a generic open failure for a read-only
        // folder, which must not be mistaken for a damaged store file.
        const fs::path probe = folder / ".prefs-write-probe";
        bool written = false;
        {
            std::ofstream out(probe);
            // The flush pushes the byte out of the stream's buffer, so a failed write shows here
            // instead of going unnoticed when the stream closes.
            written = out && (out << 'x') && out.flush();
        }
        // Removed whether or not the write went through (a full disk leaves an empty file).
        fs::remove(probe, ec);
        if (!written) throw PreferenceStoreError(folder, "not writable");
    }
    file_ = folder / fileName;

    // The first pass may find a damaged file and move it aside; the second then starts on a new
    // one. Damage on the second pass ends the loop and throws.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string problem;
        bool damaged = false;
        const sqlite::Opened opened = sqlite::openDurable(file_);
        if (!opened.db) {
            problem = opened.message;
            damaged = sqlite::isDamaged(opened.code);
            busy_ = sqlite::isBusy(opened.code);
        } else {
            db_ = opened.db;
            problem = loadFromFile(saved_, damaged);
        }
        if (problem.empty()) {
            values_ = saved_;
            return;
        }
        // Must come before the throws and the move below: a constructor that throws never reaches
        // the destructor, so the connection would stay open.
        close();
        // A store held by another running copy of the app is healthy: never move it aside.
        if (busy_) throw PreferenceStoreError(folder, file_.string() + " is in use by another process");
        // A failure midway through the rows leaves some of them in saved_; they are dropped so
        // that a partial load is never taken for the saved state.
        saved_.clear();
        if (!damaged) {
            // A full disk or an I/O error says nothing about the file: keep it
            // and go on in memory until a save can read and write it again.
            unavailable_ = true;
            sayOnce("Preference store " + file_.string() + " cannot be used now (" + problem +
                    "); the file is kept and the settings stay in memory until they can be saved.");
            return;
        }
        if (attempt == 0) moveAside(problem);
    }
    throw PreferenceStoreError(folder, "cannot create " + file_.string());
}

// On false, `values` may hold part of the rows, so the caller must discard it.
bool PreferenceStore::reopen(std::map<std::string, PrefValue>& values, std::string& problem) {
    close();
    bool damaged = false;
    const sqlite::Opened opened = sqlite::openDurable(file_);
    if (!opened.db) {
        problem = opened.message;
    } else {
        db_ = opened.db;
        problem = loadFromFile(values, damaged);
    }
    if (problem.empty()) return true;
    // A file found damaged only now is left for the next start to move aside:
    // the store never renames files while the game runs.
    close();
    return false;
}

// The flag is cleared by a successful save, so each stretch of trouble is logged once however
// often save() is retried.
void PreferenceStore::sayOnce(const std::string& message) {
    if (troubleSaid_) return;
    troubleSaid_ = true;
    log_.error(message);
}

std::string PreferenceStore::notice() const {
    return savePending() ? "Settings cannot be saved right now; they are kept and saved later." : std::string{};
}

// Checks run from the general to the specific: file integrity, then tables, then columns, then
// rows. `damaged` means something only when the returned text is not empty.
std::string PreferenceStore::loadFromFile(std::map<std::string, PrefValue>& values, bool& damaged) {
    damaged = false;
    // Callers evaluate this in their return expression, before the local Statement is destroyed,
    // so the code and message are still those of the call that failed.
    auto dbError = [this, &damaged] {
        const int code = sqlite3_errcode(db_);
        busy_ = sqlite::isBusy(code);
        damaged = sqlite::isDamaged(code);
        return std::string(sqlite3_errmsg(db_));
    };
    auto foreign = [&damaged](std::string why) {
        damaged = true;
        return why;
    };
    {
        Statement check(db_, "PRAGMA integrity_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return dbError();
        const auto* text = sqlite3_column_text(check.get(), 0);
        const std::string result = text ? reinterpret_cast<const char*>(text) : "";
        if (result != "ok") return foreign("integrity check failed: " + result);
    }
    {
        // For a new file the sum over no rows is NULL, which reads as 0, and the schema is
        // created. Otherwise exactly one table, named prefs, is accepted: counts of 2 and 1 make
        // the file foreign.
        Statement tables(db_, "SELECT count(*), sum(name = 'prefs') FROM sqlite_schema WHERE type = 'table'");
        if (!tables || sqlite3_step(tables.get()) != SQLITE_ROW) return dbError();
        const int tableCount = sqlite3_column_int(tables.get(), 0);
        const int prefsCount = sqlite3_column_int(tables.get(), 1);
        if (tableCount == 0) {
            if (!exec(db_, createSchema)) return dbError();
        } else if (tableCount != 1 || prefsCount != 1) {
            return foreign("unexpected tables");
        }
    }
    {
        Statement columns(db_, "SELECT group_concat(name, ',') FROM pragma_table_info('prefs')");
        if (!columns || sqlite3_step(columns.get()) != SQLITE_ROW) return dbError();
        const auto* text = sqlite3_column_text(columns.get(), 0);
        if (!text || std::string(reinterpret_cast<const char*>(text)) != "key,value")
            return foreign("unexpected columns");
    }
    Statement rows(db_, "SELECT key, value FROM prefs");
    if (!rows) return dbError();
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* keyText = sqlite3_column_text(rows.get(), 0);
        if (!keyText) {
            log_.error("Preference store " + file_.string() + ": a row without a key was skipped");
            continue;
        }
        // The explicit byte length keeps a key with an embedded zero byte whole.
        std::string key(reinterpret_cast<const char*>(keyText),
                        static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        switch (sqlite3_column_type(rows.get(), 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(rows.get(), 1);
            // SQLite integers have 64 bits. A stored 3000000000 exceeds INT_MAX and is skipped,
            // since a cast would turn it into a different number.
            if (v < INT_MIN || v > INT_MAX) {
                log_.error("Preference store " + file_.string() + ": the integer of key " + key +
                           " is out of range and was skipped");
                break;
            }
            values[key] = static_cast<int>(v);
            break;
        }
        // Floats were widened to double when saved, so narrowing them restores the same value.
        case SQLITE_FLOAT: values[key] = static_cast<float>(sqlite3_column_double(rows.get(), 1)); break;
        case SQLITE_TEXT: {
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
            values[key] = std::string(v ? v : "", static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 1)));
            break;
        }
        default:
            log_.error("Preference store " + file_.string() + ": the value of key " + key +
                       " has an unexpected type and was skipped");
            break;
        }
    }
    // The loop also ends on an error, so only SQLITE_DONE proves that all rows were seen.
    return rc == SQLITE_DONE ? std::string{} : dbError();
}

void PreferenceStore::moveAside(const std::string& reason) {
    const fs::path folder = file_.parent_path();
    const std::string base = std::string(fileName) + ".corrupt-" + utcStamp();
    fs::path target = folder / base;
    // The journal name is tested too, because a leftover journal beside the new name would be
    // taken as belonging to the moved file. Names are tried as base, base-1, base-2 and so on.
    for (int n = 1; fs::exists(target) || fs::exists(target.string() + "-wal"); ++n) {
        target = folder / (base + "-" + std::to_string(n));
    }
    // The journal files belong to the damaged store; they go with it.
    std::error_code ec;
    sqlite::moveAside(file_, target, ec);
    if (ec) throw PreferenceStoreError(folder, "cannot move the unreadable store aside: " + ec.message());
    log_.error("Preference store " + file_.string() + " was unreadable (" + reason + "); moved to " + target.string() +
               " and started empty.");
}

void PreferenceStore::setInt(const std::string& key, int value) {
    // Cancels a recorded deletion, so a key is never both in values_ and in the deleted set.
    deletedWhileUnavailable_.erase(key);
    values_[key] = value;
}
// SQLite stores a NaN as NULL, so a NaN is kept as 0 to stay saveable.
void PreferenceStore::setFloat(const std::string& key, float value) {
    deletedWhileUnavailable_.erase(key);
    values_[key] = std::isnan(value) ? 0.0f : value;
}
void PreferenceStore::setString(const std::string& key, std::string value) {
    deletedWhileUnavailable_.erase(key);
    values_[key] = std::move(value);
}

namespace {
// The type must match exactly and nothing is converted: a key set to the int 3 gives the fallback
// when read as a float.
template <class T>
T getAs(const std::map<std::string, PrefValue>& values, const std::string& key, T fallback) {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
}
} // namespace

int PreferenceStore::getInt(const std::string& key, int fallback) const { return getAs(values_, key, fallback); }
float PreferenceStore::getFloat(const std::string& key, float fallback) const { return getAs(values_, key, fallback); }
std::string PreferenceStore::getString(const std::string& key, const std::string& fallback) const {
    return getAs(values_, key, fallback);
}

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }
void PreferenceStore::deleteKey(const std::string& key) {
    values_.erase(key);
    // Needed only while the file is unread. At other times save() rewrites the whole table, so a
    // key missing from values_ disappears by itself.
    if (unavailable_) deletedWhileUnavailable_.insert(key);
}
void PreferenceStore::deleteAll() {
    values_.clear();
    if (unavailable_) {
        clearedWhileUnavailable_ = true;
        // The clear covers every key in the file, which makes the single deletions redundant.
        deletedWhileUnavailable_.clear();
    }
}

bool PreferenceStore::save() {
    // An empty path marks the in-memory store. The snapshot is still taken, so discardUnsaved()
    // returns to this point.
    if (file_.empty()) {
        saved_ = values_;
        return true;
    }
    if (unavailable_) {
        // The file could not be read so far: read it now, and lay what was
        // changed meanwhile over it, so a healthy store never loses a value.
        std::map<std::string, PrefValue> onFile;
        std::string problem;
        if (!reopen(onFile, problem)) {
            sayOnce("Preference store " + file_.string() + " still cannot be used (" + problem + "); kept in memory.");
            return false;
        }
        // The order matters: deletions first, then the working values on top. If the file holds
        // a=1 and b=2, and meanwhile b was deleted and c set to 3, the result is a=1 and c=3.
        if (clearedWhileUnavailable_) onFile.clear();
        for (const auto& key : deletedWhileUnavailable_) onFile.erase(key);
        for (auto& [key, value] : values_) onFile[key] = value;
        values_ = std::move(onFile);
        // From here values_ holds the merged content and the file is open, so if the write below
        // fails, a later save() can retry without merging again.
        unavailable_ = false;
        clearedWhileUnavailable_ = false;
        deletedWhileUnavailable_.clear();
    }
    auto fail = [this](const char* what) {
        // Copied before the rollback, which would replace the connection's error message.
        const std::string message = sqlite3_errmsg(db_);
        exec(db_, "ROLLBACK");
        if (!saveFailing_)
            log_.error("Saving preferences to " + file_.string() + " failed (" + what + "): " + message +
                       "; the settings stay in memory and are saved later.");
        saveFailing_ = true;
        return false;
    };
    // IMMEDIATE takes the write lock at once, so a competing writer is noticed before any row is
    // touched.
    if (!exec(db_, "BEGIN IMMEDIATE")) return fail("begin");
    // Deleting everything is part of the transaction, so a later failure brings the old rows back.
    if (!exec(db_, "DELETE FROM prefs")) return fail("clear");
    Statement insert(db_, "INSERT INTO prefs(key, value) VALUES(?1, ?2)");
    if (!insert) return fail("prepare");
    for (const auto& [key, value] : values_) {
        // A statement that has been stepped must be reset before new values can be bound; on the
        // first round this changes nothing.
        sqlite3_reset(insert.get());
        sqlite3_bind_text(insert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const int* i = std::get_if<int>(&value)) sqlite3_bind_int(insert.get(), 2, *i);
        else if (const float* f = std::get_if<float>(&value)) sqlite3_bind_double(insert.get(), 2, *f);
        else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text(insert.get(), 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE) return fail("insert");
    }
    if (!exec(db_, "COMMIT")) return fail("commit");
    // Updated only after the commit, so saved_ never claims content that did not reach the file.
    saved_ = values_;
    // Reports the recovery only if a failure was logged before; ordinary saves stay silent.
    if (saveFailing_ || troubleSaid_) log_.info("Preferences saved to " + file_.string() + " again.");
    saveFailing_ = false;
    troubleSaid_ = false;
    return true;
}

void PreferenceStore::discardUnsaved() { values_ = saved_; }

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> out;
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

std::vector<PrefEntry> PreferenceStore::entries() const {
    std::vector<PrefEntry> out;
    for (const auto& [key, value] : values_) out.push_back({key, value});
    return out;
}

} // namespace engine
