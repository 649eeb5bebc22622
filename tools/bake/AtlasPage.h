// Bakes one atlas page: draws every boil frame of the page's drawings, trims them, packs them
// and writes <page>.png and <page>.json (and <page>_1 ... when they spill over one page).
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/bake/Image.h"

namespace bake {

constexpr int kPixelsPerUnit = 80;

struct AtlasPageResult {
    std::vector<std::string> outputs;   // file names written into the output folder
    std::vector<std::string> warnings;  // sources that drew something questionable
    int sprites = 0;
    int pages = 0;
};

// One sprite on its way onto a page: trimmed, with its untrimmed size and pivot.
struct AtlasSprite {
    std::string name;
    Trimmed trimmed;  // must show something
    int width = 0;    // untrimmed
    int height = 0;
    double pivotX = 0;  // normalised, from the bottom-left corner
    double pivotY = 0;
};

// The sprite of a drawn canvas with its pivot in canvas pixels, y up.
AtlasSprite MakeAtlasSprite(std::string name, const Image& image, double pivotX, double pivotY);

struct WrittenAtlas {
    AtlasPageResult result;
    std::map<std::string, std::string> pageOf;  // sprite name -> the page it went on
};

// Packs the sprites (names unique) onto "<page>", "<page>_1" … and writes their PNG and JSON.
WrittenAtlas WriteAtlasPages(const std::string& page, std::vector<AtlasSprite> sprites,
                             const std::filesystem::path& outFolder);

// `sources` are the page's drawing files. Throws SourceError for a bad source; nothing is
// written then.
AtlasPageResult BakeAtlasPage(const std::string& page,
                              const std::vector<std::filesystem::path>& sources,
                              const std::filesystem::path& outFolder);

// The name of the n-th page of an atlas: "demo", "demo_1", "demo_2", ...
std::string AtlasPageName(const std::string& page, int index);

}  // namespace bake
