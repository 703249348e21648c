// The preference store's loader on arbitrary file contents: whatever lies in
// prefs.sqlite3, opening the store either reads it, keeps it aside and starts
// empty, or throws PreferenceStoreError; a store that opened saves and
// reopens with the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
    static const fs::path path = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path p = base / ("zandri-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    {
        std::ofstream out(dir / engine::PreferenceStore::fileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Log log;
    try {
        std::vector<engine::PrefEntry> entries;
        {
            engine::PreferenceStore store(dir, log);
            store.setInt("fuzz-mark", 7);
            if (!store.save()) return 0; // a store kept read-only in memory
            entries = store.entries();
        }
        engine::PreferenceStore reopened(dir, log);
        const auto again = reopened.entries();
        if (again.size() != entries.size()) std::abort();
        if (reopened.getInt("fuzz-mark", -1) != 7) std::abort();
    } catch (const engine::PreferenceStoreError&) {
    }
    return 0;
}
