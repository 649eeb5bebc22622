// The demo scene through the real GLES3 renderer, headless (SDL's offscreen driver on
// Mesa): what a person would see. The pictures go to the test output folder.
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Find.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/MainCamera.h"
#include "support/EngineTest.h"
#include "support/TestWindow.h"

using namespace engine;

namespace {

constexpr int kDemoWidth = 640, kDemoHeight = 360;

class DemoSceneTest : public EngineTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kDemoWidth, kDemoHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }

    DemoSceneTest() {
        Shader::ClearGlobals();
        SceneManager::LoadScene("demo");
        // The inversion is process-wide: every test starts from the plain picture.
        game::MainCamera::instance()->SetIsInverted(false);
        main = Camera::main();
    }
    ~DemoSceneTest() override { Shader::ClearGlobals(); }

    Image Shoot(const std::string& name) {
        runtime.StepFrame();
        auto image = RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / ("demo_" + name + ".png")).string());
        return *image;
    }
    static Color32 At(const Image& image, int x, int y) {  // from the bottom-left
        return image.Pixel(x, image.height() - 1 - y);
    }
    static bool IsInk(Color32 c) { return c.r < 90 && c.g < 90 && c.b < 90; }

    // Ink pixels inside the screen rectangle that the main camera gives a renderer's bounds.
    int InkOf(const Image& image, const char* object) {
        Rect b = FindRootObject(object)->GetComponent<SpriteRenderer>()->bounds();
        Vec3 lo = main->WorldToScreenPoint({b.x, b.y, 0});
        Vec3 hi = main->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
        int count = 0;
        for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
            for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
                count += IsInk(At(image, x, y));
        return count;
    }

    Camera* main = nullptr;
};

TEST_F(DemoSceneTest, SpritesAreInkOnPaperWhereTheMainCameraPutsThem) {
    ASSERT_NE(main, nullptr);
    Image shot = Shoot("plain");
    ASSERT_FALSE(shot.empty());
    for (const char* name : {"Figure", "Plug", "Socket", "Button", "Knob"}) {
        EXPECT_GT(InkOf(shot, name), 150) << name << " shows no ink where the camera puts it";
    }
    // White paper between the props: the main camera's clear colour.
    Vec3 gap = main->WorldToScreenPoint({-0.9f, 2.2f, 0});
    Color32 paper = At(shot, static_cast<int>(gap.x), static_cast<int>(gap.y));
    EXPECT_EQ(paper.r, 255);
    EXPECT_EQ(paper.b, 255);
}

TEST_F(DemoSceneTest, TheMirroredFigureFacesTheOtherWay) {
    // Both figures are the same drawing; the mirrored one has a negative x scale.
    FindRootObject("Mirrored Figure")->GetComponent<SpriteRenderer>()->sprite =
        FindRootObject("Figure")->GetComponent<SpriteRenderer>()->sprite;
    Image shot = Shoot("mirror");
    auto inkAround = [&](const char* object) {
        Vec3 at = main->WorldToScreenPoint(FindRootObject(object)->transform()->position());
        std::set<std::pair<int, int>> ink;  // pixel offsets from the object's position
        int ax = static_cast<int>(std::lround(at.x)), ay = static_cast<int>(std::lround(at.y));
        for (int dy = -60; dy < 60; ++dy)
            for (int dx = -30; dx < 30; ++dx)
                if (IsInk(At(shot, ax + dx, ay + dy))) ink.insert({dx, dy});
        return ink;
    };
    auto plain = inkAround("Figure");
    auto mirrored = inkAround("Mirrored Figure");
    ASSERT_GT(plain.size(), 150u);
    int same = 0, flipped = 0;
    for (auto [dx, dy] : plain) {
        same += mirrored.count({dx, dy});
        flipped += mirrored.count({-dx - 1, dy});  // pixel column dx mirrors to -dx - 1
    }
    EXPECT_GT(flipped, 0.9 * plain.size()) << "the mirror image of the figure";
    EXPECT_LT(same, flipped - 0.1 * plain.size()) << "and not the figure itself";
}

TEST_F(DemoSceneTest, TheCornerCameraDrawsInItsOwnViewport) {
    Image shot = Shoot("corner");
    Rect corner = FindRootObject("Corner Camera")->GetComponent<Camera>()->pixelRect();
    Color32 inside = At(shot, static_cast<int>(corner.x) + 2, static_cast<int>(corner.y) + 2);
    Color32 outside = At(shot, static_cast<int>(corner.x) - 4, static_cast<int>(corner.y) + 2);
    EXPECT_NEAR(inside.r, 0xe8, 2);
    EXPECT_EQ(outside.r, 255);
}

TEST_F(DemoSceneTest, TheTitleShowsInBothScripts) {
    Image shot = Shoot("title");
    // The two title lines sit in the top fifth of the screen, dark on the paper.
    auto darkInBand = [&](int top, int bottom) {
        int n = 0;
        for (int y = kDemoHeight - bottom; y < kDemoHeight - top; ++y)
            for (int x = 0; x < kDemoWidth; ++x) n += IsInk(At(shot, x, y));
        return n;
    };
    EXPECT_GT(darkInBand(12, 47), 400) << "the Latin line";
    EXPECT_GT(darkInBand(46, 74), 300) << "the Japanese line";
}

TEST_F(DemoSceneTest, PressingTheButtonPlaysASoundAndTurnsThePictureToTheNegative) {
    Image plain = Shoot("before-press");
    // The button: 120 reference pixels at (40, 40) on a canvas scaled to half.
    const Vec2 button{50, 50};
    auto hits = ui::RaycastAll(button);
    ASSERT_FALSE(hits.empty());
    ASSERT_NE(ui::FindSelectableInParents(hits.front().gameObject.get()), nullptr);

    ScriptedInput input;
    input.MouseMove(button);
    input.MouseDown();
    runtime.StepFrame();
    input.MouseUp();
    Image inverted = Shoot("after-press");
    ASSERT_EQ(plain.width(), inverted.width());

    bool knocking = false;
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
        knocking = knocking || (s->clip && s->clip->name == "sounds/knock.wav" && s->isPlaying());
    EXPECT_TRUE(knocking) << "the button's sound plays";
    AudioSource* ambience = FindRootObject("Atmosphere")->transform()->Find("Inside")->gameObject()->GetComponent<AudioSource>();
    EXPECT_TRUE(ambience->isPlaying()) << "the inside ambience loops from the start";

    Rect corner = FindRootObject("Corner Camera")->GetComponent<Camera>()->pixelRect();
    int checked = 0, off = 0;
    for (int y = 0; y < kDemoHeight - 80; y += 3)  // below the title
        for (int x = 0; x < kDemoWidth; x += 3) {
            bool inCorner = x >= corner.x && x < corner.xMax() && y >= corner.y && y < corner.yMax();
            bool onButton = x < 100 && y < 100;
            if (inCorner || onButton) continue;
            Color32 a = At(plain, x, y), b = At(inverted, x, y);
            ++checked;
            // The particles move between the two frames; allow a few pixels of them.
            if (std::abs(255 - a.r - b.r) > 6 || std::abs(255 - a.g - b.g) > 6 ||
                std::abs(255 - a.b - b.b) > 6)
                ++off;
        }
    EXPECT_GT(checked, 10000);
    EXPECT_LT(off, checked / 200) << off << " of " << checked << " pixels are not the negative";
}

}  // namespace
