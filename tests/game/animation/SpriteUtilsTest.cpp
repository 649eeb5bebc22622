// Screen rectangles of drawn sprites and the screen bands beside a rectangle.
#include <gmock/gmock.h>
#include "engine/core/Error.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderAssets.h"
#include "game/animation/SpriteUtils.h"
#include "tests/game/animation/AnimationFixture.h"

using engine::Rect;
using game::RectExtensionType;
namespace SpriteUtils = game::SpriteUtils;

namespace {

// Checks the pixel geometry that sprite code relies on: bands beside a rectangle, visibility on
// screen, unions, and the screen rectangle of a drawn sprite. ExpectRect compares all four parts
// within a thousandth of a pixel, because world-to-screen conversion leaves rounding in floats.
// The first two tests need no scene and pass plain numbers; the last builds a camera and sprites.
// Throughout, y grows upwards, so a rectangle's y is its bottom edge.
void ExpectRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

TEST(SpriteUtilsRects, EveryBandBesideARectangle) {
    using T = RectExtensionType;
    const Rect r{100, 50, 30, 60};  // right edge 130, top edge 110
    const engine::PixelSize screen{1024, 768};
    struct Case {
        T type;
        Rect expected;
    };
    // The far bands take what is left of the screen: 768 - 110 = 658 above and 1024 - 130 = 894 to
    // the right. The Direct types keep the rectangle's own extent on the other axis.
    for (const Case& c : {
             Case{T::Above, {0, 110, 1024, 658}},
             Case{T::InsideHeight, {0, 50, 1024, 60}},
             Case{T::Below, {0, 0, 1024, 50}},
             Case{T::RightOf, {130, 0, 894, 768}},
             Case{T::RightAndOnScreen, {130, 0, 894, 768}},
             Case{T::LeftOf, {0, 0, 100, 768}},
             Case{T::LeftAndOnScreen, {0, 0, 100, 768}},
             Case{T::AboveDirect, {100, 110, 30, 658}},
             Case{T::BelowDirect, {100, 0, 30, 50}},
             Case{T::RightOfDirect, {130, 50, 894, 60}},
             Case{T::LeftOfDirect, {0, 50, 100, 60}},
             Case{T::AboveAndOnScreen, {100, 110, 1024, 658}},
             Case{T::BelowAndOnScreen, {100, 0, 1024, 50}},
         }) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ExpectRect(SpriteUtils::GetRect(c.type, r, screen), c.expected);
    }
    EXPECT_THROW(SpriteUtils::GetRect(static_cast<T>(13), r, screen), engine::Error);
}

TEST(SpriteUtilsRects, ARectangleTouchingTheScreenEdgeIsVisible) {
    struct Case {
        Rect rect;
        bool visible;
    };
    // Edges count as inside: at x = -30 a width of 30 ends exactly at 0 and is visible, while at
    // -31 it ends at -1 and is not.
    for (const Case& c : {Case{{-30, 10, 30, 10}, true}, Case{{-31, 10, 30, 10}, false},
                          Case{{1024, 10, 30, 10}, true}, Case{{1025, 10, 30, 10}, false},
                          Case{{10, -11, 30, 10}, false}, Case{{10, 768, 30, 10}, true},
                          Case{{10, 769, 30, 10}, false}}) {
        SCOPED_TRACE(testing::Message() << c.rect.x << ", " << c.rect.y);
        EXPECT_EQ(SpriteUtils::IsPixelRectVisible(c.rect, 1024, 768), c.visible);
    }
    // The result encloses both: x from 0 to 25, y from -5 to 10.
    ExpectRect(SpriteUtils::ExtendRect({0, 0, 10, 10}, {5, -5, 20, 5}), {0, -5, 25, 15});
}

class ScreenRectTest : public AnimationTest {
protected:
    // 800 x 600 pixels showing 6 world units in height: 100 pixels per unit, the world
    // origin at the screen's centre.
    ScreenRectTest() : camera(MakeCamera("Camera", {0, 0, -10}, 3)) {}
    engine::Camera* camera;
};

// The trimmed drawing spans (−0.075, 0.05) to (0.05, 0.3) around its pivot.
TEST_F(ScreenRectTest, TheVisiblePixelsOfADrawingMirroredOrNot) {
    engine::SpriteRef trim = engine::RenderAssets::FindSprite("atlases/fig#trim");
    engine::SpriteRenderer* r = MakeSprite("Figure", trim, {1, 0, 0});
    // World x = 1 lies at pixel 400 + 100 = 500, so the drawing starts at 500 - 7.5 and is 0.125 *
    // 100 wide.
    ExpectRect(SpriteUtils::GetScreenRect(*r, *camera), {492.5f, 305, 12.5f, 25});
    r->transform()->SetLocalScale({-1, 1, 1});
    // Mirroring swaps the sides around the pivot: the drawing now spans 495 to 507.5.
    ExpectRect(SpriteUtils::GetScreenRect(*r, *camera), {495, 305, 12.5f, 25});
    engine::SpriteRenderer* empty = MakeSprite("Empty", nullptr, {-1, 1, 0});
    ExpectRect(SpriteUtils::GetScreenRect(*empty, *camera), {300, 400, 0, 0});
    // A renderer without a sprite still counts as a point, here (300, 400), and stretches the
    // union to it.
    ExpectRect(SpriteUtils::GetScreenRect({r, empty}, *camera), {300, 305, 207.5f, 95});
    EXPECT_THROW(SpriteUtils::GetScreenRect(std::vector<const engine::SpriteRenderer*>{}, *camera),
                 engine::Error);
}

}  // namespace
