// A figure's contact shadow: its silhouette flattened onto the floor to a fifth of its height,
// sheared away from the light, at a quarter opacity; the mirrored one is its mirror image.
#include <gtest/gtest.h>

#include "tools/bake/FigureDrawing.h"

namespace bake {
namespace {

// An opaque post 10 pixels wide and 100 high standing on the pivot, on a 60 × 120 canvas.
Image Post() {
    Image image(60, 120);
    for (int y = 0; y < 100; ++y) {
        for (int x = 20; x < 30; ++x) image.Pixel(x, 119 - 10 - y)[3] = 255;  // rows run down
    }
    return image;
}

int Alpha(const Shadow& s, int x, int heightAbovePivot) {
    const int row = s.image.height - 1 - static_cast<int>(s.pivot.y) - heightAbovePivot;
    return s.image.Pixel(x, row)[3];
}

TEST(FigureShadow, ThePostLiesOnTheFloorAFifthAsHighAndSheared) {
    const Shadow shadow = ShadowOf(Post(), {25, 10});
    EXPECT_EQ(shadow.pivot.x, 25);
    // At the foot the shadow is under the post, at a quarter of its opacity.
    EXPECT_EQ(Alpha(shadow, 25, 0), 64);
    EXPECT_EQ(Alpha(shadow, 10, 0), 0);
    // 100 pixels of post make 20 rows of shadow; its top is sheared right by 0.35 × 100.
    EXPECT_EQ(Alpha(shadow, 25 + 34, 19), 64);
    EXPECT_EQ(Alpha(shadow, 25, 19), 0);
    EXPECT_EQ(Alpha(shadow, 25 + 34, 21), 0);
    for (size_t i = 0; i < shadow.image.rgba.size(); i += 4) {
        ASSERT_EQ(shadow.image.rgba[i] | shadow.image.rgba[i + 1] | shadow.image.rgba[i + 2], 0)
            << "only black";
    }
}

TEST(FigureShadow, TheMirroredShadowIsTheSameDrawingMirroredAboutItsPivot) {
    const Shadow shadow = ShadowOf(Post(), {25, 10});
    const Shadow mirrored = Mirrored(shadow);
    ASSERT_EQ(mirrored.image.width, shadow.image.width);
    EXPECT_EQ(mirrored.pivot.x, shadow.image.width - shadow.pivot.x);
    EXPECT_EQ(mirrored.pivot.y, shadow.pivot.y);
    for (int y = 0; y < shadow.image.height; ++y) {
        for (int x = 0; x < shadow.image.width; ++x) {
            ASSERT_EQ(mirrored.image.Pixel(x, y)[3],
                      shadow.image.Pixel(shadow.image.width - 1 - x, y)[3])
                << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace bake
