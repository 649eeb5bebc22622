// Where the desktop game finds its data: installed beside the program
// (<prefix>/bin/looseends reads <prefix>/share/looseends/data), or else in the build's
// generated data and the source data/ folder it was built from.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The installed data folder for a program at `executable`: <prefix>/share/looseends/data.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& executable);

// The installed folder when it holds the project file, else the build's two folders. The
// environment's LE_DATA_DIR / LE_BUILD_DATA_DIR still choose for a build (see DataPaths).
std::vector<std::filesystem::path> DataRootsFor(const std::filesystem::path& executable,
                                                const std::string& buildDataDir,
                                                const std::string& sourceDataDir);

// This program's own file (from /proc/self/exe); empty when the system does not say.
std::filesystem::path RunningExecutable();

}  // namespace app
