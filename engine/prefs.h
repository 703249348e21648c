#pragma once
// The engine's plain key-value preference store: integers, floats and texts by
// key. The game works on an in-memory copy; save() writes the whole copy to
// <folder>/prefs.sqlite3 in one SQLite transaction (WAL journal, full sync), so
// a crash at any moment leaves the last saved store.
//
// Only a file that SQLite reports as damaged (or that is not this store) is
// moved aside and replaced by an empty store. Any other trouble (a full
// disk, an I/O error, a read-only file) never touches the file: the store is
// said to be unavailable once in the log, the game goes on with the values in
// memory, and every later save() first tries to read the file again and lays
// the changes made meanwhile over what it holds. A row that cannot be read
// (an integer out of range, a value of another type) is skipped and logged;
// the other rows are kept. Main thread only.
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class Log;

// The data folder cannot be created or written. The message names the folder.
class PreferenceStoreError : public std::runtime_error {
public:
    PreferenceStoreError(std::filesystem::path folder, const std::string& reason);
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;
};

class PreferenceStore {
public:
    static constexpr const char* fileName = "prefs.sqlite3";

    // In-memory store: nothing is read or written; save() does nothing.
    explicit PreferenceStore(Log& log);
    // Opens (or creates) <folder>/prefs.sqlite3. Throws PreferenceStoreError
    // when the folder cannot be created or written.
    PreferenceStore(const std::filesystem::path& folder, Log& log);
    // Closes the file without saving: unsaved changes are lost, as in a crash.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Setting a key replaces its value and its type. A NaN float is stored as 0.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);
    // The getters return `fallback` when the key is absent or holds another type.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the working copy atomically. On failure the file keeps its last
    // saved content, the values stay in memory, false is returned and the
    // failure is logged (once until a save succeeds again). Call it again later.
    bool save();
    // True while the file could not be read or the last save failed: the
    // values live in memory only and save() should be tried again.
    bool savePending() const { return unavailable_ || saveFailing_; }
    // A short sentence for the player while savePending(), else empty.
    std::string notice() const;
    // Replaces the working copy with the last saved store.
    void discardUnsaved();

    std::vector<std::string> keys() const;  // sorted
    std::vector<PrefEntry> entries() const; // sorted by key
    // Empty for an in-memory store.
    const std::filesystem::path& filePath() const { return file_; }

private:
    void open(const std::filesystem::path& folder);
    // Checks the open file and reads it into `values`; returns an error text or "".
    // `damaged` tells a file SQLite reports as damaged (or foreign) from a
    // file it merely cannot use now.
    std::string loadFromFile(std::map<std::string, PrefValue>& values, bool& damaged);
    void moveAside(const std::string& reason);
    void close();
    // Opens and reads the file; false (store closed) when it cannot be used now.
    bool reopen(std::map<std::string, PrefValue>& values, std::string& problem);
    void sayOnce(const std::string& message);

    Log& log_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool busy_ = false;
    bool unavailable_ = false; // the file could not be read; values are in memory only
    bool saveFailing_ = false;
    bool troubleSaid_ = false;
    // Changes made while unavailable that must win over the file once it reads.
    bool clearedWhileUnavailable_ = false;
    std::set<std::string> deletedWhileUnavailable_;
    std::map<std::string, PrefValue> values_;
    std::map<std::string, PrefValue> saved_;
};

} // namespace engine
