// Drawn shapes land where the source puts them (y up from the bottom-left corner), in black
// ink and paper white, and each boil frame is drawn anew.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tools/bake/Drawing.h"
#include "tools/bake/Image.h"
#include "tools/bake/InkDrawing.h"

namespace bake {
namespace {

Drawing Parse(const std::string& text) {
    return ParseDrawing(nlohmann::json::parse(text), "test.json", "test");
}

struct KnownShape {
    const char* name;
    const char* source;
    int left, bottom, right, top;
};

TEST(InkDrawing, AKnownShapeTrimsToItsInkedRectangle) {
    // Without wobble and weight jitter the ink is the shape's outline widened by half the weight.
    const KnownShape cases[] = {
        {"circle below the centre",
         R"({"canvas": [100, 100], "wobble": 0, "weightJitter": 0,
             "shapes": [{"type": "circle", "center": [50, 40], "radius": 20, "weight": 4}]})",
         28, 18, 28, 38},
        {"rectangle in the upper left",
         R"({"canvas": [64, 96], "wobble": 0, "weightJitter": 0,
             "shapes": [{"type": "rect", "center": [20, 70], "size": [20, 10], "weight": 2}]})",
         9, 64, 33, 20},
        {"filled ellipse without outline",
         R"({"canvas": [80, 60], "wobble": 0,
             "shapes": [{"type": "ellipse", "center": [50, 30], "radii": [20, 10], "fill": "ink", "stroke": false}]})",
         30, 20, 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing drawing = Parse(c.source);
        const Trimmed t = Trim(DrawFrame(drawing, 0));
        // Antialiasing may ink one more pixel at an edge that falls just inside a pixel.
        EXPECT_NEAR(t.left, c.left, 1);
        EXPECT_NEAR(t.bottom, c.bottom, 1);
        EXPECT_NEAR(t.right, c.right, 1);
        EXPECT_NEAR(t.top, c.top, 1);
    }
}

TEST(InkDrawing, DrawsBlackInkAndPaperWhite) {
    const Drawing drawing = Parse(R"({"canvas": [60, 60], "wobble": 0, "weightJitter": 0,
        "shapes": [{"type": "circle", "center": [30, 30], "radius": 20, "weight": 6, "fill": "paper"}]})");
    const Image image = DrawFrame(drawing, 0);
    const uint8_t* inside = image.Pixel(30, 30);
    const uint8_t* line = image.Pixel(10, 30);  // on the outline, 20 px left of the centre
    const uint8_t* outside = image.Pixel(2, 2);
    EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2], inside[3]}),
              (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ((std::vector<int>{line[0], line[1], line[2], line[3]}),
              (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(outside[3], 0);
}

TEST(InkDrawing, BoilFramesDifferButStayCloseToTheShape) {
    const Drawing drawing = Parse(R"({"canvas": [120, 120], "frames": 3, "wobble": 1.5,
        "shapes": [{"type": "circle", "center": [60, 60], "radius": 40, "weight": 4}]})");
    std::vector<Image> frames;
    for (int f = 0; f < 3; ++f) frames.push_back(DrawFrame(drawing, f));
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            long changed = 0;
            for (size_t i = 3; i < frames[a].rgba.size(); i += 4)
                changed += std::abs(frames[a].rgba[i] - frames[b].rgba[i]) > 64;
            EXPECT_GT(changed, 50) << "frames " << a << " and " << b << " look the same";
        }
        const Trimmed t = Trim(frames[a]);
        // Radius 40 plus half the weight, moved by the wobble of at most a few pixels.
        EXPECT_NEAR(t.image.width, 84, 6) << "frame " << a;
        EXPECT_NEAR(t.image.height, 84, 6) << "frame " << a;
    }
    // The same frame is the same picture every time.
    EXPECT_EQ(DrawFrame(drawing, 1).rgba, frames[1].rgba);
}

}  // namespace
}  // namespace bake
