#include "engine/install_layout.h"

#include <system_error>

#ifndef ZANDRI_DATA_FROM_BIN
#define ZANDRI_DATA_FROM_BIN "../share/zandri"
#endif

namespace engine {

std::filesystem::path executablePath() {
#ifdef __EMSCRIPTEN__
    // In the browser the program stands at the root of the page's file
    // system, where its data file is unpacked.
    return "/bin/zandri";
#else
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe;
#endif
}

std::filesystem::path bundledDataDirFromExecutable() { return std::filesystem::path(ZANDRI_DATA_FROM_BIN); }

std::filesystem::path bundledDataDir() {
    const auto exe = executablePath();
    if (exe.empty()) return bundledDataDirFromExecutable().lexically_normal();
    return (exe.parent_path() / bundledDataDirFromExecutable()).lexically_normal();
}

} // namespace engine
