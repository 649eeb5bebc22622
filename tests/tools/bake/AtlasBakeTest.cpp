// Baked atlas pages as the renderer reads them: every sprite's rectangle inside its page, apart
// from the others, tight around its ink, with borders that add up to the untrimmed size.
#include <gtest/gtest.h>

#include <set>

#include "BakeTestFolder.h"
#include "tools/bake/Bake.h"

namespace bake::testing {
namespace {

using Json = nlohmann::json;

// In page pixels: x and y are the first column and row, so the last ones are x + w - 1 and y + h -
// 1.
struct SpriteRect {
    std::string name;
    int x, y, w, h;
};

// Checks one baked page against its PNG and returns its sprites.
std::vector<SpriteRect> CheckPage(const std::filesystem::path& folder, const std::string& page) {
    const Json atlas = Json::parse(ReadText(folder / (page + ".json")));
    EXPECT_EQ(atlas.at("page"), page + ".png");
    EXPECT_EQ(atlas.at("pixelsPerUnit"), 80);
    const Image png = ReadPng(folder / (page + ".png"));
    EXPECT_EQ(png.width, atlas.at("width").get<int>());
    EXPECT_EQ(png.height, atlas.at("height").get<int>());
    EXPECT_LE(png.width, 2048);
    EXPECT_LE(png.height, 2048);

    // Holds the sprites already checked. Comparing each new one with these covers every pair once.
    std::vector<SpriteRect> rects;
    // One flag per page pixel, row by row at y * width + x, set for the pixels that belong to some
    // sprite.
    std::vector<bool> covered(static_cast<size_t>(png.width) * png.height, false);
    for (const auto& s : atlas.at("sprites")) {
        const std::string name = s.at("name");
        // A failed EXPECT lets the loop go on, so the trace tells which sprite each failure
        // belongs to.
        SCOPED_TRACE(page + "/" + name);
        const auto r = s.at("rect"), size = s.at("size"), trim = s.at("trim"),
                   pivot = s.at("pivot");
        const SpriteRect rect{name, r[0], r[1], r[2], r[3]};
        // trim is [left, bottom, right, top]
        EXPECT_EQ(rect.w + trim[0].get<int>() + trim[2].get<int>(), size[0].get<int>());
        // For example, a sprite 100 high with 10 empty rows below and 15 above keeps a rectangle
        // 75 high.
        EXPECT_EQ(rect.h + trim[1].get<int>() + trim[3].get<int>(), size[1].get<int>());
        EXPECT_GE(pivot[0].get<double>(), 0.0);
        EXPECT_LE(pivot[0].get<double>(), 1.0);
        EXPECT_GE(pivot[1].get<double>(), 0.0);
        EXPECT_LE(pivot[1].get<double>(), 1.0);
        // Two clear pixels stay between a sprite and each page edge: on a page 2048 wide a sprite
        // at x = 2 can be at most 2044 wide.
        EXPECT_GE(rect.x, 2);
        EXPECT_GE(rect.y, 2);
        EXPECT_LE(rect.x + rect.w + 2, png.width);
        EXPECT_LE(rect.y + rect.h + 2, png.height);
        // The checks above only record a failure, so a rectangle that leaves the page has to be
        // skipped here, or the pixel reads and the covered index below would run out of range.
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.w > png.width || rect.y + rect.h > png.height)
            continue;
        // Tight: the first and last row and column of the rectangle each hold ink.
        auto rowInked = [&](int y) {
            // Any alpha above zero counts as ink, however faint.
            for (int x = rect.x; x < rect.x + rect.w; ++x)
                if (png.Pixel(x, y)[3]) return true;
            return false;
        };
        auto columnInked = [&](int x) {
            for (int y = rect.y; y < rect.y + rect.h; ++y)
                if (png.Pixel(x, y)[3]) return true;
            return false;
        };
        EXPECT_TRUE(rowInked(rect.y) && rowInked(rect.y + rect.h - 1)) << "rows not tight";
        EXPECT_TRUE(columnInked(rect.x) && columnInked(rect.x + rect.w - 1)) << "columns not tight";
        for (const auto& other : rects) {
            // A gap of two pixels along one axis is enough. A sprite at x = 10 with width 20 ends
            // before 30, so a neighbour on its right must start at 32 or later, whatever their
            // rows.
            const bool apart = rect.x + rect.w + 2 <= other.x || other.x + other.w + 2 <= rect.x ||
                               rect.y + rect.h + 2 <= other.y || other.y + other.h + 2 <= rect.y;
            EXPECT_TRUE(apart) << "overlaps " << other.name;
        }
        for (int y = rect.y; y < rect.y + rect.h; ++y)
            for (int x = rect.x; x < rect.x + rect.w; ++x)
                covered[static_cast<size_t>(y) * png.width + x] = true;
        rects.push_back(rect);
    }
    // Nothing is drawn outside the sprites' rectangles.
    long stray = 0;
    // Runs after the last sprite has marked its pixels. The && yields 0 or 1, so stray counts
    // pixels and does not add up alpha values.
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            stray += !covered[static_cast<size_t>(y) * png.width + x] && png.Pixel(x, y)[3];
    EXPECT_EQ(stray, 0) << page;
    return rects;
}

class AtlasBake : public BakeTestFolder {};

TEST_F(AtlasBake, TheDemoPageHoldsEveryPropWithItsBoilFrames) {
    BakeOptions options{LE_CONTENT_DIR, out, true, false, false, "test"};
    options.figures = false;  // the figure library has its own tests
    const BakeReport report = Bake(options);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();

    const auto rects = CheckPage(out / "atlases", "demo");
    std::set<std::string> names;
    for (const auto& r : rects) names.insert(r.name);
    // Looks for button_0, button_1, button_2 and so on, 21 names in all. Further sprites on the
    // page do not fail the test.
    for (const char* prop : {"button", "plug", "socket", "knob", "cable", "pin", "figure"}) {
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_TRUE(names.count(prop + std::string("_") + std::to_string(frame)))
                << prop << " frame " << frame;
        }
    }
}

// Two discs side by side take about 2 + 1000 + 2 + 1000 + 2 = 2006 pixels, which fits in 2048,
// while a third would need some 3000. Two rows of two fill the page, so the fifth disc opens
// another.
TEST_F(AtlasBake, APageTooFullForOnePngSpillsIntoNumberedPages) {
    // Five filled discs of about 1000 pixels: four fill a 2048 page.
    for (int i = 0; i < 5; ++i) {
        WriteSource("drawings/big/disc" + std::to_string(i) + ".json",
                    R"({"canvas": [1004, 1004], "wobble": 0, "shapes": [
                        {"type": "circle", "center": [502, 502], "radius": 498, "weight": 4, "fill": "ink"}]})");
    }
    const BakeReport report = Bake({content, out, true, false, false, "test"});
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();

    std::set<std::string> names;
    // The first page keeps the plain name and the numbering starts at 1 with the second. CheckPage
    // runs on both, so the spilled page has to meet the same rules.
    for (const char* page : {"big", "big_1"}) {
        SCOPED_TRACE(page);
        for (const auto& r : CheckPage(out / "atlases", page)) names.insert(r.name);
    }
    // The names are gathered over both pages, so it does not matter which disc spilled. They carry
    // no frame suffix, unlike the demo props.
    EXPECT_EQ(names, (std::set<std::string>{"disc0", "disc1", "disc2", "disc3", "disc4"}));
    EXPECT_FALSE(std::filesystem::exists(out / "atlases" / "big_2.json"));
}

}  // namespace
}  // namespace bake::testing
