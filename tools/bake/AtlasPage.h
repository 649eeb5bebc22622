// Bakes one atlas page: draws every boil frame of the page's drawings, trims them, packs them
// and writes <page>.png and <page>.json (and <page>_1 ... when they spill over one page).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

constexpr int kPixelsPerUnit = 80;

struct AtlasPageResult {
    std::vector<std::string> outputs;   // file names written into the output folder
    std::vector<std::string> warnings;  // sources that drew something questionable
    int sprites = 0;
    int pages = 0;
};

// `sources` are the page's drawing files. Throws SourceError for a bad source; nothing is
// written then.
AtlasPageResult BakeAtlasPage(const std::string& page,
                              const std::vector<std::filesystem::path>& sources,
                              const std::filesystem::path& outFolder);

// The name of the n-th page of an atlas: "demo", "demo_1", "demo_2", ...
std::string AtlasPageName(const std::string& page, int index);

}  // namespace bake
