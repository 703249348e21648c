#pragma once
// The engine's plain key-value preference store: integers, floats and texts by
// key. The game works on an in-memory copy; save() writes the whole copy to
// <folder>/prefs.sqlite3 in one SQLite transaction (WAL journal, full sync), so
// a crash at any moment leaves the last saved store. A store file that cannot
// be read is moved aside, logged, and replaced by an empty store.
// Main thread only.
#include <filesystem>
#include <map>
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
    // saved content, an error is logged and false is returned.
    bool save();
    // Replaces the working copy with the last saved store.
    void discardUnsaved();

    std::vector<std::string> keys() const;       // sorted
    std::vector<PrefEntry> entries() const;      // sorted by key
    // Empty for an in-memory store.
    const std::filesystem::path& filePath() const { return file_; }

private:
    void open(const std::filesystem::path& folder);
    // Checks the open file and reads it into `values`; returns an error text or "".
    std::string loadFromFile(std::map<std::string, PrefValue>& values);
    void moveAside(const std::string& reason);
    void close();

    Log& log_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool busy_ = false;
    std::map<std::string, PrefValue> values_;
    std::map<std::string, PrefValue> saved_;
};

} // namespace engine
