// A baked figure walking across the screen by its frame offsets, drawn by the real GLES3
// renderer headless: the ink of the figure follows its root, which the offsets move. The
// pictures are left in the test output folder for a person to look at: every shot, and one
// "onion skin" of them all (the darkest pixel of the shots) showing the walk at a glance.
#include <gmock/gmock.h>
#include <algorithm>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ProjectSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteAnimation.h"
#include "game/animation/SpriteUtils.h"
#include "support/EngineTest.h"
#include "support/TestWindow.h"
#include "tests/game/animation/FigureFixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kFrame = 1.0f / 60.0f;
const char* const kWalk = "anim-walk-loop-walk";

class WalkScreenshotTest : public EngineTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }

    WalkScreenshotTest() {
        game::FrameTickManager::ResetToDefaults();
        Shader::ClearGlobals();
        ProjectSettings::Reload();
        RenderAssets::ClearCache();
        // 80 pixels per world unit on the screen, as the figures are drawn.
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 0, -10});
        cam->orthographicSize = kHeight / 80.0f / 2;
        cam->backgroundColor = Color::White();
        cam->isMain = true;
        auto* animations = GameObject::Create("Animations");
        animations->SetActive(false);
        animations->AddComponent<game::AnimationManager>()->animationFolders = {
            "assets/animations"};
        animations->SetActive(true);
        GameObject::Create("Clock")->AddComponent<game::FrameTickManager>();
    }
    ~WalkScreenshotTest() override {
        game::FrameTickManager::ResetToDefaults();
        Shader::ClearGlobals();
    }

    Image Shoot(const std::string& name) {
        runtime.StepFrame(kFrame);
        auto image = RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / ("walk_" + name + ".png")).string());
        return *image;
    }
    struct Ink {
        int count = 0;
        float centreX = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;  // screen pixels, y up
    };
    static Ink InkOf(const Image& image) {
        Ink ink;
        double sum = 0;
        ink.minX = ink.minY = 1e9f;
        ink.maxX = ink.maxY = -1e9f;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                Color32 c = image.Pixel(x, y);
                if (c.r > 100 || c.g > 100 || c.b > 100) continue;
                float sy = static_cast<float>(image.height() - 1 - y);
                ++ink.count;
                sum += x;
                ink.minX = std::min(ink.minX, static_cast<float>(x));
                ink.maxX = std::max(ink.maxX, static_cast<float>(x));
                ink.minY = std::min(ink.minY, sy);
                ink.maxY = std::max(ink.maxY, sy);
            }
        if (ink.count) ink.centreX = static_cast<float>(sum / ink.count);
        return ink;
    }
};

TEST_F(WalkScreenshotTest, ABakedFigureWalksAcrossTheScreenByItsOffsets) {
    game::AnimationManager* manager = game::AnimationManager::current();
    ASSERT_NE(manager, nullptr);
    game::SpriteAnimation* walk = manager->GetAnimationByName(kWalk);
    ASSERT_GT(walk->frameCount(), 1);
    const Vec3 perPass = game::SpriteUtils::GetAddedWorldOffsets(*walk, 0);
    ASSERT_LT(perPass.x, -0.1f) << "a figure drawn facing left walks to the left";

    animtest::Figure f = animtest::Figure::Make("Walker");
    for (SpriteRenderer* r : {f.main, f.pin}) r->sortingLayerName = "Characters";
    // One shadow on the floor: the second drawing is for the projected shadows of a scene.
    f.renderer->shadow2Renderer = nullptr;
    f.shadow2->gameObject()->SetActive(false);
    f.body->AddComponent<animtest::TickStepper>()->controller = f.controller;
    // Two seconds of walking at 12 frames a second, offset by offset: the walk is centred
    // on the screen whatever its stride.
    const float passes = 24.0f / static_cast<float>(walk->frameCount());
    const float travel = passes * perPass.x;
    ASSERT_GT(travel, -7.0f) << "the walk would leave the 8-unit-wide screen";
    f.root->transform()->SetPosition({-travel / 2, -1.2f, 0});
    f.controller->AddToQueue(kWalk);
    runtime.StepFrame(kFrame);  // the first tick shows frame 0

    Camera* cam = Camera::main();
    std::vector<Image> shots;
    std::vector<float> rootX;
    for (int shot = 0; shot < 5; ++shot) {
        if (shot) runtime.StepFrames(30, kFrame);  // half a second: 6 frames of the walk
        shots.push_back(Shoot(std::to_string(shot)));
        rootX.push_back(cam->WorldToScreenPoint(f.position()).x);
        Ink ink = InkOf(shots.back());
        SCOPED_TRACE(shot);
        // A person's height of ink: a figure, not a speck or a smear over the screen.
        EXPECT_GT(ink.count, 300);
        EXPECT_GT(ink.maxY - ink.minY, 60);
        EXPECT_LT(ink.maxX - ink.minX, 200);
        // The ink goes where the offsets took the root.
        EXPECT_NEAR(ink.centreX, rootX.back(), 40);
    }
    EXPECT_NEAR(rootX.back() - rootX.front(), travel * 80, 0.25f * 80);
    EXPECT_LT(InkOf(shots.back()).centreX, InkOf(shots.front()).centreX - 100);

    Image onion = shots.front();
    for (const Image& s : shots)
        for (int y = 0; y < onion.height(); ++y)
            for (int x = 0; x < onion.width(); ++x) {
                Color32 a = onion.Pixel(x, y), b = s.Pixel(x, y);
                onion.SetPixel(x, y,
                               {std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b), 255});
            }
    onion.SavePng((testsupport::OutputDir() / "walk_onion.png").string());
    EXPECT_THAT(log.Messages(LogLevel::Error), ::testing::IsEmpty());
}

}  // namespace
