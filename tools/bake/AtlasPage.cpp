/*
 * Turns drawing files into packed sprite pages, each a PNG beside a JSON file that says where
 * every sprite lies. BakeAtlasPage draws and trims each frame into a sprite, then hands the whole
 * list to WriteAtlasPages, which sorts, packs and writes it. MakeAtlasSprite builds the same kind
 * of sprite from an image that is already drawn, for callers that go to WriteAtlasPages
 * themselves. All drawing comes before the first write, so a bad source leaves the output folder
 * untouched.
 */
#include "tools/bake/AtlasPage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>

#include "tools/bake/AtlasPacker.h"
#include "tools/bake/Drawing.h"
#include "tools/bake/Image.h"
#include "tools/bake/InkDrawing.h"
#include "tools/bake/OutputStamp.h"
#include "tools/bake/SourceError.h"

namespace bake {

namespace {

using Sprite = AtlasSprite;

// One sprite per line: the file stays short and a diff shows which sprite moved.
std::string PageJson(const std::string& pngName, const PageSize& size,
                     const std::vector<const Sprite*>& sprites,
                     const std::vector<const PagePlacement*>& places) {
    std::ostringstream out;
    // The outer object is written by hand to control the line breaks, so the page name goes
    // through the JSON library to get its quotes and escapes.
    out << "{\"page\": " << nlohmann::json(pngName).dump() << ", \"width\": " << size.width
        << ", \"height\": " << size.height << ", \"pixelsPerUnit\": " << kPixelsPerUnit
        << ", \"sprites\": [\n";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = *sprites[i];
        const PagePlacement& p = *places[i];
        // An ordered_json keeps the keys in the order written here, where a plain json object
        // would sort them. The rect is in page pixels from the top-left, while trim runs left,
        // bottom, right, top.
        const nlohmann::ordered_json entry = {
            {"name", s.name},
            {"rect", {p.x, p.y, s.trimmed.image.width, s.trimmed.image.height}},
            {"size", {s.width, s.height}},
            {"trim", {s.trimmed.left, s.trimmed.bottom, s.trimmed.right, s.trimmed.top}},
            {"pivot", {s.pivotX, s.pivotY}}};
        out << "  " << entry.dump() << (i + 1 < sprites.size() ? ",\n" : "\n");
    }
    out << "]}\n";
    return out.str();
}

}  // namespace

std::string AtlasPageName(const std::string& page, int index) {
    return index == 0 ? page : page + "_" + std::to_string(index);
}

AtlasPageResult BakeAtlasPage(const std::string& page,
                              const std::vector<std::filesystem::path>& sources,
                              const std::filesystem::path& outFolder) {
    AtlasPageResult result;
    std::vector<Sprite> sprites;
    std::map<std::string, std::string> owners;  // sprite name -> the source that makes it
    for (const auto& file : sources) {
        const Drawing drawing = LoadDrawing(file);
        for (int frame = 0; frame < drawing.frames; ++frame) {
            Sprite sprite;
            sprite.name = drawing.FrameName(frame);
            // Checked before the frame is drawn. The map spans all sources of the page, so it
            // catches a clash between two files as well as one within a file.
            if (const auto it = owners.find(sprite.name); it != owners.end()) {
                throw SourceError(drawing.file, drawing.frames > 1 ? "frames" : "",
                                  "makes the sprite \"" + sprite.name + "\", which " + it->second +
                                      " makes too; sprite names must be unique on the page");
            }
            owners[sprite.name] = drawing.file;
            const Image image = DrawFrame(drawing, frame);
            if (TouchesEdge(image)) {
                result.warnings.push_back(drawing.file + ": canvas: frame " +
                                          std::to_string(frame) +
                                          " reaches the canvas edge and may be cut off");
            }
            sprite.trimmed = Trim(image);
            // A fully transparent frame trims to zero width. It is refused here because
            // WriteAtlasPages expects every sprite to show something.
            if (sprite.trimmed.image.width == 0) {
                throw SourceError(
                    drawing.file, "shapes",
                    "frame " + std::to_string(frame) + " draws nothing inside the canvas");
            }
            sprite.width = drawing.width;
            sprite.height = drawing.height;
            // Normalised by the untrimmed canvas, so trimming does not move the pivot: x = 50 on a
            // canvas 200 wide gives 0.25.
            sprite.pivotX = drawing.pivot.x / drawing.width;
            sprite.pivotY = drawing.pivot.y / drawing.height;
            sprites.push_back(std::move(sprite));
        }
    }
    auto written = WriteAtlasPages(page, std::move(sprites), outFolder);
    // WriteAtlasPages fills in outputs and counts but adds no warnings, so this assignment loses
    // nothing.
    written.result.warnings = std::move(result.warnings);
    return written.result;
}

// Nothing here rejects an image that trims to nothing, so the caller must pass one that shows
// something and has a width and height above zero.
AtlasSprite MakeAtlasSprite(std::string name, const Image& image, double pivotX, double pivotY) {
    AtlasSprite sprite;
    sprite.name = std::move(name);
    sprite.trimmed = Trim(image);
    sprite.width = image.width;
    sprite.height = image.height;
    sprite.pivotX = pivotX / image.width;
    sprite.pivotY = pivotY / image.height;
    return sprite;
}

WrittenAtlas WriteAtlasPages(const std::string& page, std::vector<AtlasSprite> sprites,
                             const std::filesystem::path& outFolder) {
    WrittenAtlas written;
    AtlasPageResult& result = written.result;
    if (sprites.empty()) return written;
    // Sorting makes the packer's input independent of the order in which sprites arrive. It has to
    // come before the sizes are taken, because placements[i] belongs to sprites[i] from then on.
    std::sort(sprites.begin(), sprites.end(),
              [](const Sprite& a, const Sprite& b) { return a.name < b.name; });

    std::vector<SpriteSize> sizes;
    for (const auto& s : sprites) sizes.push_back({s.trimmed.image.width, s.trimmed.image.height});
    const Packing packing = PackSprites(sizes);

    for (int index = 0; index < static_cast<int>(packing.pages.size()); ++index) {
        const PageSize size = packing.pages[static_cast<size_t>(index)];
        Image pageImage(size.width, size.height);
        std::vector<const Sprite*> onPage;
        std::vector<const PagePlacement*> places;
        // Each page scans all sprites and picks its own. The pointers kept in onPage and places
        // stay valid because neither vector changes after packing.
        for (size_t i = 0; i < sprites.size(); ++i) {
            const auto& place = packing.placements[i];
            if (place.page != index) continue;
            Blit(sprites[i].trimmed.image, pageImage, place.x, place.y);
            onPage.push_back(&sprites[i]);
            places.push_back(&place);
        }
        const std::string name = AtlasPageName(page, index);
        for (const Sprite* s : onPage) written.pageOf[s->name] = name;
        WritePng(pageImage, outFolder / (name + ".png"));
        WriteFileAtomically(outFolder / (name + ".json"),
                            PageJson(name + ".png", size, onPage, places));
        // Bare file names, relative to outFolder, which is the form the caller records in its
        // stamp.
        result.outputs.push_back(name + ".png");
        result.outputs.push_back(name + ".json");
    }
    result.sprites = static_cast<int>(sprites.size());
    result.pages = static_cast<int>(packing.pages.size());
    return written;
}

}  // namespace bake
