// Cameras: conversions between world, viewport and screen points, the viewport rectangle,
// the near and far planes, and which camera is main.
#include <gtest/gtest.h>
#include "RenderFixture.h"
#include "engine/render/Sprite.h"

using namespace engine;
using rendertest::ExpectNear;

namespace {

struct ConversionCase {
    const char* name;
    Vec3 cameraPosition;
    float cameraRotation;
    float size;
    Rect viewport;
    Vec3 world;
    Vec3 screen;  // expected, on the 800 x 600 screen; z = distance in front
};

const ConversionCase kConversions[] = {
    {"centre of a centred camera", {0, 0, -10}, 0, 5, {0, 0, 1, 1}, {0, 0, 0}, {400, 300, 10}},
    // 4:3 screen, size 5: the view spans 6.667 x 5 units each side of the centre.
    {"top-right corner", {0, 0, -10}, 0, 5, {0, 0, 1, 1}, {20 / 3.0f, 5, 0}, {800, 600, 10}},
    {"moved camera", {3, -2, -5}, 0, 2, {0, 0, 1, 1}, {3, -1, 1}, {400, 450, 6}},
    // Turned a quarter to the left, the camera's right points up the world.
    {"turned camera", {0, 0, -10}, 90, 5, {0, 0, 1, 1}, {0, 2, 0}, {520, 300, 10}},
    // The right half of the screen: 400 x 600 pixels, centred at x = 600.
    {"right-half viewport", {0, 0, -10}, 0, 5, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {600, 300, 10}},
    {"right-half edge", {0, 0, -10}, 0, 3, {0.5f, 0, 0.5f, 1}, {-2, -3, 0}, {400, 0, 10}},
    // The lower-left quarter: 400 x 300 pixels.
    {"quarter", {1, 1, -1}, 0, 1, {0, 0, 0.5f, 0.5f}, {1 + 4 / 3.0f, 2, 0}, {400, 300, 1}},
};

class CameraTest : public RenderTest {};

TEST_F(CameraTest, ConvertsBetweenWorldViewportAndScreen) {
    for (const ConversionCase& c : kConversions) {
        SCOPED_TRACE(c.name);
        Camera* cam = MakeCamera("Cam", c.cameraPosition, c.size);
        cam->transform()->SetRotation(c.cameraRotation);
        cam->rect = c.viewport;

        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-3f);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 1e-4f);
        Vec3 viewport = cam->WorldToViewportPoint(c.world);
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.world, 1e-4f);
        ExpectNear(cam->ViewportToScreenPoint(viewport), c.screen, 1e-3f);
        ExpectNear(cam->ScreenToViewportPoint(c.screen), viewport, 1e-5f);
        DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ViewportRectangleSetsPixelsAspectAndTheDrawnArea) {
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, 1);
    cam->rect = {0.25f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(cam->pixelRect(), Rect(200, 300, 400, 300));
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 300.0f);
    ExpectNear(cam->ViewportToScreenPoint({0, 0, 0}), {200, 300, 0});
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 0}), {600, 600, 0});
    // A point on the screen outside the rectangle lies outside 0..1 in the viewport.
    EXPECT_LT(cam->ScreenToViewportPoint({100, 100, 0}).x, 0);

    const RenderFrame& frame = Draw();
    ASSERT_EQ(frame.passes.size(), 1u);
    EXPECT_EQ(frame.passes[0].viewport, (PixelRect{200, 300, 400, 300}));

    // A set aspect wins over the rectangle's shape until reset.
    cam->SetAspect(2);
    EXPECT_NEAR(cam->WorldToViewportPoint({2, 0, 0}).x, 1, 1e-6);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 300.0f);

    // A rectangle reaching off the screen is cut at its edges.
    cam->rect = {0.5f, -0.5f, 1, 1};
    EXPECT_EQ(cam->pixelRect(), Rect(400, 0, 400, 300));
}

TEST_F(CameraTest, DepthIsMeasuredFromTheCameraAndRaysStartOnTheNearPlane) {
    Camera* cam = MakeCamera("Cam", {2, 1, -10}, 5);
    cam->nearClipPlane = 0.5f;
    ExpectNear(cam->ScreenToWorldPoint({400, 300, 4}), {2, 1, -6});
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 3}).z, 13, 1e-5);
    Ray ray = cam->ScreenPointToRay({0, 0, 0});
    ExpectNear(ray.origin, {2 - 20 / 3.0f, -4, -9.5f}, 1e-4f);
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, OnlyWhatLiesBetweenTheClipPlanesIsDrawn) {
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, 5);
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 100;
    auto texture = std::make_shared<Texture>("white", Image(4, 4, {255, 255, 255, 255}));
    SpriteRef sprite = Sprite::FromTexture(texture, 4);
    struct {
        float z;
        bool drawn;
    } cases[] = {{-10.5f, false}, {-9.8f, false}, {-9.6f, true},
                 {0, true},       {89, true},     {91, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.z);
        SpriteRenderer* r = MakeSprite("S", sprite, {0, 0, c.z});
        EXPECT_EQ(Draw().passes[0].items.size(), c.drawn ? 1u : 0u);
        DestroyImmediate(r->gameObject());
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledMarkedCameraAndAllAreListedByDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* front = MakeCamera("Front", {0, 0, -10}, 5);
    Camera* back = MakeCamera("Back", {0, 0, -10}, 5);
    Camera* gui = MakeCamera("Gui", {0, 0, -10}, 5);
    front->depth = 1;
    back->depth = -1;
    gui->depth = 5;
    back->isMain = true;
    gui->isMain = true;
    EXPECT_EQ(Camera::main(), back);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{back, front, gui}));

    back->SetEnabled(false);
    EXPECT_EQ(Camera::main(), gui);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{front, gui}));

    // Passes follow the same order: a deeper camera draws over a shallower one.
    const RenderFrame& frame = Draw();
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_EQ(frame.passes[0].camera.get(), front);
    EXPECT_EQ(frame.passes[1].camera.get(), gui);
    front->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{gui}));
}

TEST_F(CameraTest, ClearFlagsAndBackgroundReachThePass) {
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, 5);
    cam->backgroundColor = {1, 0.5f, 0, 1};
    ASSERT_TRUE(Draw().passes[0].clearColor.has_value());
    EXPECT_EQ(*Draw().passes[0].clearColor, Color(1, 0.5f, 0, 1));
    cam->clearFlags = CameraClearFlags::Nothing;
    EXPECT_FALSE(Draw().passes[0].clearColor.has_value());
}

}  // namespace
