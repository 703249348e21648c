// The game configuration reader on arbitrary file contents: a configuration
// with a non-empty digest key, or GameConfigError naming the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/GameConfig.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path file = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("zandri-fuzz-game-" + std::to_string(::getpid()) + ".json");
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const GameConfig config = GameConfig::load(file);
        if (config.prefsDigestKey.empty() || config.file != file) std::abort();
    } catch (const GameConfigError& e) {
        if (e.file() != file) std::abort();
    }
    return 0;
}
