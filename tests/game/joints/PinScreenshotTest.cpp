// A dozen pins from the shipped template through the real GLES3 renderer, headless: dropped
// onto the floor they tumble, knock and come to lie on it, each a small paper skittle in an
// ink outline. The picture goes to the test output folder.
#include <gtest/gtest.h>
#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/joints/Pin.h"
#include "game/props/PlugTestSupport.h"
#include "support/TestWindow.h"

using namespace engine;
using game::Pin;

namespace {

constexpr int kWidth = 640, kHeight = 360;

class PinScreenshotTest : public plugtest::PlugTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }

    PinScreenshotTest() {
        Physics2D::SetGravity({0, -9.81f});
        camera->orthographicSize = 2.25f;  // 80 pixels a unit, as the drawings
        camera->backgroundColor = Color::White();
    }
    static Color32 At(const Image& image, int x, int y) {  // from the bottom-left
        return image.Pixel(x, image.height() - 1 - y);
    }
    static bool IsInk(Color32 c) { return c.r < 90 && c.g < 90 && c.b < 90; }
    static bool IsPaper(Color32 c) { return c.r > 240 && c.g > 240 && c.b > 240; }
};

TEST_F(PinScreenshotTest, ADozenDroppedPinsComeToLieOnTheFloorAsInkedSkittles) {
    Random::InitState(5);
    Rigidbody2D* floor = Box("Floor", {0, -2}, {20, 0.5f}, 0, RigidbodyType2D::Static);
    auto* floorDrawing = floor->gameObject()->AddComponent<SpriteRenderer>();
    floorDrawing->sprite = RenderAssets::FindSprite("atlases/story#floor_0");
    floorDrawing->sortingLayerName = "Background";
    std::vector<Pin*> pins;
    int knocks = 0;
    for (int i = 0; i < 12; ++i) {
        Vec3 at{-3.3f + 0.6f * i, 0.2f + 0.35f * (i % 3), 0};
        GameObject* go = Instantiate("templates/pin.json", nullptr, at, 0);
        ASSERT_NE(go, nullptr);
        Pin* pin = go->GetComponent<Pin>();
        ASSERT_NE(pin, nullptr);
        pin->physicObj->SetAngularVelocity(Random::Range(-200.0f, 200.0f));
        pin->OnDropped.Add([&knocks](Pin*) { ++knocks; });
        pins.push_back(pin);
    }
    runtime.StepSeconds(3);

    auto image = RenderSystem::current().ReadScreenPixels();
    ASSERT_TRUE(image.has_value());
    image->SavePng((testsupport::OutputDir() / "pins_on_the_floor.png").string());

    EXPECT_GE(knocks, 12) << "every pin landed";
    const float floorTop = -2 + 0.25f;
    for (Pin* pin : pins) {
        SCOPED_TRACE(pin->gameObject()->path());
        EXPECT_TRUE(pin->dropped);
        Vec2 p = pin->physicObj->position();
        EXPECT_GT(p.y, floorTop + 0.1f) << "on the floor, not in it";
        EXPECT_LT(p.y, floorTop + 0.5f) << "lying or standing, at rest";
        EXPECT_LT(pin->physicObj->velocity().magnitude(), 0.3f);
        // Its drawing: an ink outline round a paper body.
        Vec3 s = camera->WorldToScreenPoint({p.x, p.y, 0});
        int ink = 0, paper = 0;
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -30; dx <= 30; ++dx) {
                int x = int(s.x) + dx, y = int(s.y) + dy;
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
                Color32 c = At(*image, x, y);
                ink += IsInk(c);
                paper += IsPaper(c);
            }
        EXPECT_GT(ink, 60);
        EXPECT_GT(paper, 200);
    }
    // Above the pins the page is empty.
    Vec3 sky = camera->WorldToScreenPoint({0, 1.8f, 0});
    EXPECT_TRUE(IsPaper(At(*image, int(sky.x), int(sky.y))));
}

}  // namespace
