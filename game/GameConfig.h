#pragma once
// The game's configuration file (config/game.json, installed with the game in
// its data folder and replaceable by an installation). JSON object with:
//   "prefsDigestKey": non-empty text, the digest key of the enciphered
//                     preference store.
// Lookup order for the process-wide configuration: a path set with setPath
// (embedders, tests), else the environment variable ZANDRI_CONFIG, else the
// installed copy in the data folder beside the program (engine/install_layout.h;
// a build tree has the same layout). A chosen file that is missing is an error; the lookup
// does not fall through to the next place.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

// Missing file, unreadable file, bad JSON, or a missing or invalid key. The
// message names the file.
class GameConfigError : public std::runtime_error {
public:
    GameConfigError(std::filesystem::path file, const std::string& reason);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

struct GameConfig {
    static constexpr const char* EnvironmentVariable = "ZANDRI_CONFIG";
    static constexpr const char* FileName = "game.json";
    // A larger file is refused unread: the configuration is a few lines.
    static constexpr std::size_t MaxFileBytes = 64u << 10;

    std::string prefsDigestKey;
    std::filesystem::path file; // where it was read from (empty when built in code)

    // Reads and checks one file. Throws GameConfigError.
    static GameConfig load(const std::filesystem::path& path);

    // The file the lookup order chooses now.
    static std::filesystem::path defaultPath();
    // Chooses the file for the process and forgets a loaded configuration.
    static void setPath(std::filesystem::path path);
    // The process-wide configuration, loaded from defaultPath() on first use.
    // Throws GameConfigError when that fails (and tries again next call).
    static const GameConfig& current();
    // Replaces the process-wide configuration (tests, embedding).
    static void setCurrent(GameConfig config);
    // Forgets the set path and the loaded configuration.
    static void reset();
};
