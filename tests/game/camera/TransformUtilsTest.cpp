// The conversions between animation pixels, world units, GUI space, viewport points and the
// reference layout, with the examples of the table.
#include <gtest/gtest.h>

#include "CameraTestSupport.h"
#include "engine/core/Error.h"
#include "game/camera/TransformUtils.h"

using cameratest::CameraTest;
namespace tu = game::TransformUtils;

namespace {
// Compares each component with an absolute tolerance, because the conversions round in float. Near
// 960 neighbouring floats are about 6e-5 apart, so for such pixel values the check amounts to
// equality.
void ExpectNearPoint(engine::Vec3 got, engine::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5);
    EXPECT_NEAR(got.y, want.y, 1e-5);
    EXPECT_NEAR(got.z, want.z, 1e-5);
}
}  // namespace

TEST(TransformUtils, AnimationPixelsAndWorldUnits) {
    // The second argument is the number of pixels per world unit: 180 / 80 = 2.25.
    EXPECT_FLOAT_EQ(tu::AnimationPixelsToWorld(180, 80), 2.25f);
    engine::Vec3 v = tu::AnimationPixelsToWorld(engine::Vec2{-62, 156}, 80);
    EXPECT_EQ(v, (engine::Vec3{-0.775f, 1.95f, 0}));
    // Without a scale argument 320 pixels make one unit, so 1.5 becomes 480. The vector form below
    // keeps the sign of y and drops z.
    EXPECT_FLOAT_EQ(tu::WorldToAnimationPixels(1.5f), 480);
    EXPECT_EQ(tu::WorldToAnimationPixels(engine::Vec3{1, -2, 9}), (engine::Vec2{320, -640}));
}

TEST(TransformUtils, LayoutPixelsAndGUI) {
    // Layout pixels start at the top left with y down; GUI space has its origin in the centre with
    // y up. For {960, 640}, x = 960 / 320 - 1.5 = 1.5 and y = 1 - 640 / 320 = -1. z passes through
    // unchanged.
    ExpectNearPoint(tu::PixelPointToGUI({0, 0, 3}), {-1.5f, 1, 3});
    ExpectNearPoint(tu::PixelPointToGUI({960, 640, 0}), {1.5f, -1, 0});
    ExpectNearPoint(tu::PixelPointToGUI({480, 320, 0}), {0, 0, 0});
    ExpectNearPoint(tu::GUIToPixelPoint({-1.5f, 1, 3}), {0, 0, 3});
    ExpectNearPoint(tu::GUIToPixelPoint({1.5f, -1, 0}), {960, 640, 0});
    EXPECT_FLOAT_EQ(tu::PixelsToGUI(320), 1);
    EXPECT_FLOAT_EQ(tu::GUIToPixels(0.5f), 160);
    // Vectors skip the shift of the origin but still flip y: 96 / 320 = 0.3 and 64 / 320 becomes
    // -0.2.
    ExpectNearPoint(tu::PixelVectorToGUI({96, 64, 1}), {0.3f, -0.2f, 1});
    ExpectNearPoint(tu::GUIToPixelVector({0.3f, -0.2f, 1}), {96, 64, 1});
    EXPECT_FLOAT_EQ(tu::layoutAspect, 1.5f);
}

class ScreenAspect : public CameraTest, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(ScreenAspect, ViewportPointsAndGUISpanTheScreensAspect) {
    engine::Vec2 size = GetParam();
    SetScreen(static_cast<int>(size.x), static_cast<int>(size.y));
    // GUI space is 2 units high on every screen and 2a wide, so 1024 x 768 spans x from -1.333 to
    // 1.333.
    float a = size.x / size.y;
    EXPECT_FLOAT_EQ(tu::screenAspect(), a);
    ExpectNearPoint(tu::ViewportPointToGUI({0.5f, 0.5f, 2}), {0, 0, 2});
    ExpectNearPoint(tu::ViewportPointToGUI({0, 0, 0}), {-a, 1, 0});  // top left
    ExpectNearPoint(tu::ViewportPointToGUI({1, 1, 0}), {a, -1, 0});  // bottom right
    ExpectNearPoint(tu::GUIToViewportPoint({-a, 1, 0}), {0, 0, 0});
    ExpectNearPoint(tu::GUIToViewportPoint(tu::ViewportPointToGUI({0.2f, 0.7f, 1})), {0.2f, 0.7f, 1});
    // Unlike the points above, viewport vectors keep the sign of y; they are only scaled, by 2a
    // and 2.
    ExpectNearPoint(tu::ViewportVectorToGUI({0.5f, 0.25f, 0}), {a, 0.5f, 0});
    ExpectNearPoint(tu::GUIToViewportVector({a, 0.5f, 0}), {0.5f, 0.25f, 0});
    EXPECT_FLOAT_EQ(tu::guiWidthInWorldUnits(), 2 * a);
    EXPECT_FLOAT_EQ(tu::guiHeightInWorldUnits(), 2);
}

// Two landscape screens and a portrait one, whose aspect of 0.75 makes GUI space narrower than it
// is high.
INSTANTIATE_TEST_SUITE_P(Screen, ScreenAspect,
                         ::testing::Values(engine::Vec2{1024, 768}, engine::Vec2{2340, 1080},
                                           engine::Vec2{600, 800}));

TEST_F(CameraTest, WorldPointsReachGUISpaceThroughTheMainCamera) {
    SetScreen(2000, 1000);
    // This has to run before the camera below is made: without a main camera the conversion
    // throws.
    EXPECT_THROW(tu::WorldPointToGUI({0, 0, 0}), engine::Error);
    auto* go = engine::GameObject::Create("Camera");
    go->transform()->SetPosition({10, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->isMain = true;
    // Half the height is 1 and the aspect is 2, so the camera shows 4 x 2 world units, the same
    // span as GUI space. The result in x and y is therefore the offset from the camera: 12 - 10 =
    // 2.
    cam->orthographicSize = 1;
    ExpectNearPoint(tu::WorldPointToGUI({10, 0, 0}), {0, 0, 0});
    ExpectNearPoint(tu::WorldPointToGUI({12, 1, 0}), {2, 1, 0});    // the top right corner
    ExpectNearPoint(tu::WorldPointToGUI({8, -1, 5}), {-2, -1, 5});  // bottom left; z is kept
}
