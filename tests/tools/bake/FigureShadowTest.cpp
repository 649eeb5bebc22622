// A figure's contact shadow: its silhouette flattened onto the floor to a fifth of its height,
// sheared away from the light, at a quarter opacity; the mirrored figure's falls the same
// way; a light along the floor throws a long shadow, not an endless one.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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

// A figure facing left: the post with an arm held forward (to -x) at mid height.
Image PostWithArm() {
    Image image = Post();
    for (int x = 0; x < 20; ++x)
        for (int y = 50; y < 56; ++y) image.Pixel(x, 119 - 10 - y)[3] = 255;
    return image;
}

Image MirrorImage(const Image& image) {
    Image m(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* from = image.Pixel(image.width - 1 - x, y);
            std::copy(from, from + 4, m.Pixel(x, y));
        }
    return m;
}

// The mean x of the ink in one band of shadow rows (`band` rows above the floor), from the
// pivot; NaN for a band without ink.
double InkCentre(const Shadow& s, int band) {
    double sum = 0, weight = 0;
    for (int x = 0; x < s.image.width; ++x) {
        const int a = Alpha(s, x, band);
        sum += a * (x + 0.5 - s.pivot.x);
        weight += a;
    }
    return weight > 0 ? sum / weight : std::nan("");
}

// The mirrored drawing is shown, unmirrored, for the figure facing right, under the same
// light: it must be the shadow of the mirrored figure, thrown to the same side.
TEST(FigureShadow, TheMirroredFiguresShadowFallsTheSameWayAsTheOthers) {
    const Image figure = PostWithArm();
    const Shadow shadow = ShadowOf(figure, {25, 10});
    const Shadow mirrored = MirroredShadowOf(figure, {25, 10});
    const Shadow expected = ShadowOf(MirrorImage(figure), {60 - 25, 10});
    EXPECT_EQ(mirrored.pivot.x, expected.pivot.x);
    EXPECT_EQ(mirrored.pivot.y, expected.pivot.y);
    ASSERT_EQ(mirrored.image.width, expected.image.width);
    ASSERT_EQ(mirrored.image.height, expected.image.height);
    EXPECT_EQ(mirrored.image.rgba, expected.image.rgba);
    // The top of the post falls 0.35 × 97.5 pixels to the right in both, the light's side...
    for (const Shadow* s : {&shadow, &mirrored}) {
        EXPECT_NEAR(InkCentre(*s, 19), 0.35 * 97.5, 2);
        EXPECT_NEAR(InkCentre(*s, 0), 0, 1) << "the foot stays on the pivot";
    }
    // ...while the arm reaches forward, to the left of the post's shadow facing left and to
    // its right facing right.
    const double postAtArm = 0.35 * 52.5;
    EXPECT_LT(InkCentre(shadow, 10), postAtArm - 3);
    EXPECT_GT(InkCentre(mirrored, 10), postAtArm + 3);
}

TEST(FigureShadow, ALightAlongTheFloorThrowsALongFiniteShadowToItsSide) {
    const double limit = std::tan(85 * std::numbers::pi / 180);  // as the game holds a light
    struct Case {
        const char* what;
        double lightAngle;
        double shear;  // pixels along the floor per pixel of height
    } cases[] = {
        {"the story's light", kShadowLightAngle, 0.3502},
        {"a light from the right", 19.3, -0.3502},
        {"light at 90°", 90, -limit},
        {"light at -90°", -90, limit},
        {"light at 270° is light at -90°", 270, limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool mirrored : {false, true}) {
            SCOPED_TRACE(mirrored ? "facing right" : "facing left");
            const Shadow s = mirrored ? MirroredShadowOf(Post(), {25, 10}, c.lightAngle)
                                      : ShadowOf(Post(), {25, 10}, c.lightAngle);
            // Wide enough for the whole shadow and no wider.
            ASSERT_LT(s.image.width, 60 + limit * 110 + 4);
            // The band of rows 0 to 5 pixels up starts at the foot; the top of the post falls
            // 97.5 pixels' worth of slant away.
            for (int band : {0, 19})
                EXPECT_NEAR(InkCentre(s, band), c.shear * (band * 5 + 2.5),
                            std::abs(c.shear) * 2.5 + 1)
                    << "band " << band;
            EXPECT_FALSE(TouchesEdge(s.image)) << "the canvas holds all of it";
        }
    }
}

}  // namespace
}  // namespace bake
