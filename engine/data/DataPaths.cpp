/*
 * Maps relative data paths to real files by trying an ordered list of roots, and reads them as
 * bytes, text or JSON. The roots are process-wide state and must be set before any lookup, or
 * nothing is found. Reads go through ResolveOrThrow, so they share one path check and one search
 * order.
 */
#include "engine/data/DataPaths.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include "engine/core/Error.h"
#include "engine/data/JsonReader.h"

namespace engine::DataPaths {
namespace fs = std::filesystem;
namespace {
// A static inside a function is built on first use, so the list exists whenever it is asked for,
// even during static initialization.
std::vector<fs::path>& Roots() {
    static std::vector<fs::path> roots;
    return roots;
}

// Judges the text of the path alone, without touching the disk. Whole parts are compared: "a/../b"
// is refused although it would stay inside, while "a..b" passes. The root name test catches
// Windows paths such as "C:x", which are not absolute.
bool SafeRelative(std::string_view relative) {
    if (relative.empty()) return false;
    fs::path p(relative);
    if (p.is_absolute() || p.has_root_name()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string RootList() {
    std::string s;
    for (auto& r : Roots()) s += (s.empty() ? "" : ", ") + r.string();
    return s.empty() ? "(no data roots set)" : s;
}
}  // namespace

void SetRoots(std::vector<fs::path> roots) { Roots() = std::move(roots); }
const std::vector<fs::path>& roots() { return Roots(); }

void UseDefaultRoots(const std::string& buildDataDir, const std::string& sourceDataDir) {
    const char* b = std::getenv("LE_BUILD_DATA_DIR");
    const char* s = std::getenv("LE_DATA_DIR");
    // A variable that is set but empty counts as unset. The build folder comes first, so its files
    // win over source files of the same path.
    SetRoots({b && *b ? fs::path(b) : fs::path(buildDataDir), s && *s ? fs::path(s) : fs::path(sourceDataDir)});
}

bool UseRootsFromArguments(int argc, char** argv, const std::string& buildDataDir,
                           const std::string& sourceDataDir, std::string& error) {
    std::vector<fs::path> given;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            // Takes the folder along with the option. A final "--data" has nothing after it and
            // falls to the error branch, which leaves the roots unchanged.
            given.emplace_back(argv[++i]);
        } else {
            error = arg == "--data" ? "--data needs a folder" : "unknown option '" + std::string(arg) + "'";
            return false;
        }
    }
    if (given.empty())
        UseDefaultRoots(buildDataDir, sourceDataDir);
    else
        SetRoots(std::move(given));
    return true;
}

std::optional<fs::path> Resolve(std::string_view relative) {
    if (!SafeRelative(relative)) return std::nullopt;
    for (auto& root : Roots()) {
        fs::path p = root / fs::path(relative);
        std::error_code ec;
        // The first match ends the search, so an earlier root hides the same path in later ones.
        // With an error code, an unreadable location counts as not found instead of throwing, and
        // a folder never matches.
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

bool Exists(std::string_view relative) { return Resolve(relative).has_value(); }

fs::path ResolveOrThrow(std::string_view relative) {
    // Resolve gives nothing both for a refused path and for a missing file; testing here first
    // lets each have its own message.
    if (!SafeRelative(relative))
        throw Error("data path '" + std::string(relative) +
                    "' must be relative to the data folder and stay inside it");
    if (auto p = Resolve(relative)) return *p;
    throw Error("missing data file '" + std::string(relative) + "' (searched " + RootList() + ")");
}

std::vector<unsigned char> ReadBytes(std::string_view relative) {
    fs::path p = ResolveOrThrow(relative);
    std::ifstream in(p, std::ios::binary);
    if (!in) throw Error("cannot read data file '" + p.string() + "'");
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(std::string_view relative) {
    fs::path p = ResolveOrThrow(relative);
    // Binary mode keeps line endings as stored on every platform.
    std::ifstream in(p, std::ios::binary);
    if (!in) throw Error("cannot read data file '" + p.string() + "'");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

nlohmann::json ReadJson(std::string_view relative) {
    return ParseJson(ReadText(relative), relative);
}

std::vector<std::string> List(std::string_view folder, std::string_view extension) {
    // The set both sorts the result and merges a file present in several roots into one entry.
    std::set<std::string> found;
    for (auto& root : Roots()) {
        fs::path dir = root / fs::path(folder);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file()) continue;
            // The extension includes its dot, as in ".json"; an empty one accepts every file.
            if (!extension.empty() && entry.path().extension() != extension) continue;
            // Relative to the root, not to the folder searched, so an entry can be passed straight
            // to Resolve or ReadJson.
            found.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return {found.begin(), found.end()};
}

}  // namespace engine::DataPaths
