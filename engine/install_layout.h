#pragma once
// Where the files installed with the program live. The configuration and the
// assets sit in one folder at a fixed place relative to the executable
// (../share/zandri beside bin/ unless the build chose other folders), so an
// installation keeps working when its whole prefix is moved. A build tree
// mirrors that layout, so a program run from it finds the same files.
#include <filesystem>

namespace engine {

// The running executable, symbolic links resolved; empty when the system
// cannot tell. In the browser it is /bin/zandri, so the data lies in
// /share/zandri of the page's file system.
std::filesystem::path executablePath();

// The folder of the installed data: the executable's folder joined with the
// relative path fixed at build time, normalised. Without a known executable
// it is that relative path alone (taken from the working folder).
std::filesystem::path bundledDataDir();

// The relative path from the executable's folder to the data folder.
std::filesystem::path bundledDataDirFromExecutable();

} // namespace engine
