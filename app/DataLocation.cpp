/*
 * Chooses the data folders by looking for project.json on disk, and falls back to a build's pair,
 * generated data first.
 */
#include "DataLocation.h"

#include <cstdlib>

namespace app {
namespace fs = std::filesystem;

fs::path InstalledDataFolder(const fs::path& executable) {
    // For example, /usr/bin/looseends gives /usr/share/looseends/data.
    return executable.parent_path().parent_path() / "share" / "looseends" / "data";
}

std::vector<fs::path> DataRootsFor(const fs::path& executable, const std::string& buildDataDir,
                                   const std::string& sourceDataDir) {
    std::error_code ec;
    if (!executable.empty()) {
        fs::path installed = InstalledDataFolder(executable);
        // With `ec`, a failed lookup counts as no file instead of throwing.
        if (fs::is_regular_file(installed / "project.json", ec)) return {installed};
    }
    const char* build = std::getenv("LE_BUILD_DATA_DIR");
    const char* source = std::getenv("LE_DATA_DIR");
    // A variable set to empty text counts as unset.
    return {build && *build ? fs::path(build) : fs::path(buildDataDir),
            source && *source ? fs::path(source) : fs::path(sourceDataDir)};
}

fs::path RunningExecutable() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

}  // namespace app
