/*
 * Turns a resource name without folder or ending into a data file. A kind lists the folders and
 * endings to try, Find tests their combinations under each data root and returns the first hit as
 * a path relative to the root, and the loaders hand that path to DataPaths. The Try variant
 * reports a missing file as an empty result, while the others throw.
 */
#include "engine/resources/Resources.h"

#include <filesystem>
#include "engine/core/Error.h"
#include "engine/data/DataPaths.h"

namespace engine::Resources {
namespace fs = std::filesystem;
namespace {
// Refuses names that could lead outside the data folders. Only a whole ".." part counts: "a..b"
// passes, but "a/../b" is refused although it would stay inside. The root name test catches
// drive-relative Windows paths such as "C:x", which are not absolute.
void CheckName(const ResourceKind& kind, std::string_view name) {
    fs::path p(name);
    bool climbs = false;
    for (auto& part : p) climbs = climbs || part == "..";
    if (name.empty() || p.is_absolute() || p.has_root_name() || climbs)
        throw Error(std::string(kind.description) + " name '" + std::string(name) +
                    "' must be a non-empty path relative to the data folders, staying inside them");
}

// Order is priority: all endings in the first folder, then the next folder. The image "hero" gives
// sprites/hero.png, then textures/hero.png.
std::vector<std::string> Candidates(const ResourceKind& kind, std::string_view name) {
    std::vector<std::string> out;
    for (auto& folder : kind.folders)
        for (auto& ext : kind.extensions) out.push_back(folder + "/" + std::string(name) + ext);
    return out;
}
}  // namespace

const ResourceKind& TextKind() {
    // The empty ending comes first, so a name that already carries its ending, like "notes.txt",
    // is found as written.
    static const ResourceKind kind{"text resource", {"text"}, {"", ".txt", ".csv", ".json"}};
    return kind;
}

const ResourceKind& AudioKind() {
    static const ResourceKind kind{"audio resource", {"sounds"}, {".ogg", ".wav", ".flac"}};
    return kind;
}

const ResourceKind& ImageKind() {
    static const ResourceKind kind{"image resource", {"sprites", "textures"}, {".png"}};
    return kind;
}

std::optional<std::string> Find(const ResourceKind& kind, std::string_view name) {
    CheckName(kind, name);
    const std::vector<std::string> candidates = Candidates(kind, name);
    // Root by root, so that a generated file in the build always wins over a source file
    // of the same name with another ending.
    for (auto& root : DataPaths::roots())
        for (auto& relative : candidates) {
            // With an error code, an unreadable path counts as not found instead of throwing, and
            // the search goes on.
            std::error_code ec;
            if (fs::is_regular_file(root / relative, ec)) return relative;
        }
    return std::nullopt;
}

// Find's result, or an error listing the paths and roots tried; the lists are built only on
// failure.
std::string FindOrThrow(const ResourceKind& kind, std::string_view name) {
    if (auto found = Find(kind, name)) return *found;
    std::string tried, roots;
    for (auto& c : Candidates(kind, name)) tried += (tried.empty() ? "" : ", ") + c;
    for (auto& r : DataPaths::roots()) roots += (roots.empty() ? "" : ", ") + r.string();
    throw Error("missing " + std::string(kind.description) + " '" + std::string(name) +
                "' (tried " + tried + " in " +
                (roots.empty() ? std::string("no data roots: none are set") : roots) + ")");
}

std::string LoadText(std::string_view name) {
    return DataPaths::ReadText(FindOrThrow(TextKind(), name));
}

// Empty only when no file is found; a malformed name still throws from CheckName.
std::optional<std::string> TryLoadText(std::string_view name) {
    auto found = Find(TextKind(), name);
    if (!found) return std::nullopt;
    return DataPaths::ReadText(*found);
}

std::vector<unsigned char> LoadBytes(const ResourceKind& kind, std::string_view name) {
    return DataPaths::ReadBytes(FindOrThrow(kind, name));
}

}  // namespace engine::Resources
