/*
 * Loads the game's JSON configuration into a checked GameConfig and keeps one copy for the whole
 * process. load does the reading and checking and touches no shared state. current runs it on the
 * path that defaultPath picks and caches the result until setPath, setCurrent or reset replaces or
 * drops it, so a reference obtained from current must not be held across those calls.
 */
#include "game/GameConfig.h"

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/json.h"

#include "engine/install_layout.h"

namespace {

// Process-wide state; main thread only, like the rest of the game.
std::optional<std::filesystem::path> explicitPath_;
std::optional<GameConfig> current_;

std::string describe(const std::filesystem::path& file, const std::string& reason) {
    return "game configuration " + file.string() + ": " + reason;
}

} // namespace

// The base class is initialised before file_, so describe still sees the path before it is moved
// from.
GameConfigError::GameConfigError(std::filesystem::path file, const std::string& reason)
    : std::runtime_error(describe(file, reason)), file_(std::move(file)) {}

GameConfig GameConfig::load(const std::filesystem::path& path) {
    // With an error code, a failed status query counts as "not a regular file" and ends in
    // GameConfigError instead of a filesystem_error.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw GameConfigError(path, "file not found");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GameConfigError(path, "file cannot be opened");
    // One byte past the limit is enough to know the file is too large.
    std::string text(MaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case; only
    // bad() means a real read error, and gcount() then gives the true length.
    if (in.bad()) throw GameConfigError(path, "file cannot be read");
    text.resize(static_cast<std::size_t>(in.gcount()));

    const engine::JsonLimits limits{.maxBytes = MaxFileBytes, .maxDepth = 16};
    if (std::string over = engine::checkJsonBounds(text, limits); !over.empty()) throw GameConfigError(path, over);
    std::string problem;
    const nlohmann::json doc = engine::parseJson(text, problem, limits);
    if (!problem.empty()) throw GameConfigError(path, "not valid JSON (" + problem + ")");
    if (!doc.is_object()) throw GameConfigError(path, "the document is not a JSON object");

    const auto key = doc.find("prefsDigestKey");
    if (key == doc.end()) throw GameConfigError(path, "missing key \"prefsDigestKey\"");
    if (!key->is_string()) throw GameConfigError(path, "\"prefsDigestKey\" is not a text");

    GameConfig config;
    config.prefsDigestKey = key->get<std::string>();
    if (config.prefsDigestKey.empty()) throw GameConfigError(path, "\"prefsDigestKey\" is empty");
    config.file = path;
    return config;
}

std::filesystem::path GameConfig::defaultPath() {
    if (explicitPath_) return *explicitPath_;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv(EnvironmentVariable); env && *env) return std::filesystem::path(env);
    return engine::bundledDataDir() / "config" / FileName;
}

void GameConfig::setPath(std::filesystem::path path) {
    explicitPath_ = std::move(path);
    current_.reset();
}

const GameConfig& GameConfig::current() {
    if (!current_) current_ = load(defaultPath());
    return *current_;
}

void GameConfig::setCurrent(GameConfig config) { current_ = std::move(config); }

void GameConfig::reset() {
    explicitPath_.reset();
    current_.reset();
}
