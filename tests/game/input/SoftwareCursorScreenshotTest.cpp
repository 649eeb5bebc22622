// The software cursor through the real GLES3 renderer, headless: the game's own drawing of
// the picture, click point under the mouse, the same on the normal and the inverted view.
#include <gtest/gtest.h>
#include "engine/input/InputSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "game/camera/MainCamera.h"
#include "game/core/Game.h"
#include "game/grab/GrabTestSupport.h"
#include "game/input/CursorManager.h"
#include "support/TestWindow.h"

using namespace engine;

namespace {

constexpr int kWidth = 160, kHeight = 120;

class SoftwareCursorScreenshotTest : public grabtest::GrabTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }

    SoftwareCursorScreenshotTest() {
        Shader::ClearGlobals();
        camera->backgroundColor = Color::White();
        GameObject::Create("Game")->AddComponent<game::Game>();
        GameObject* go = GameObject::Create("Cursor");
        go->SetActive(false);
        cursors = go->AddComponent<game::CursorManager>();
        cursors->cursorDefault = RenderAssets::FindSprite("atlases/cursors#default");
        cursors->cursorDefaultInvert = RenderAssets::FindSprite("atlases/cursors#default-invert");
        cursors->hotspot = {11, 7};
        cursors->cursorMode = CursorMode::ForceSoftware;
        go->SetActive(true);
    }
    ~SoftwareCursorScreenshotTest() override { Shader::ClearGlobals(); }

    Image Shoot(const std::string& name) {
        Frame();
        auto image = RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / ("cursor_" + name + ".png")).string());
        return *image;
    }
    // Dark pixels in the square of the picture below and right of the click point.
    static int DarkBelowRightOf(const Image& image, Vec2 mouse) {
        int dark = 0;
        for (int dy = 0; dy < 30; ++dy)
            for (int dx = 0; dx < 20; ++dx) {
                Color32 c = image.Pixel(int(mouse.x) + dx, image.height() - 1 - int(mouse.y) + dy);
                dark += c.r < 90 && c.g < 90 && c.b < 90;
            }
        return dark;
    }

    // A pixel inside the arrow's body, 3 right of and 13 below the click point.
    static Color32 InsideArrow(const Image& image, Vec2 mouse) {
        return image.Pixel(int(mouse.x) + 3, image.height() - 1 - (int(mouse.y) - 13));
    }

    game::CursorManager* cursors = nullptr;
};

TEST_F(SoftwareCursorScreenshotTest, TheArrowIsDrawnWithItsTipUnderTheMouse) {
    const Vec2 mouse{60, 80};
    scripted.MouseMove(mouse);
    Frame();
    Image shot = Shoot("plain");
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(DarkBelowRightOf(shot, mouse), 40) << "the arrow's outline";
    EXPECT_EQ(DarkBelowRightOf(shot, mouse + Vec2{-25, 0}), 0) << "nothing left of the tip";
    EXPECT_GT(InsideArrow(shot, mouse).r, 200) << "a paper body";
}

TEST_F(SoftwareCursorScreenshotTest, OnTheInvertedViewTheInvertedArrowIsDrawnAsItIs) {
    // The inverted view: a dark picture, and every camera drawing inverted.
    auto* rig = GameObject::Create("Rig")->AddComponent<game::MainCamera>();
    rig->SetIsInverted(true);
    camera->backgroundColor = Color::Black();
    const Vec2 mouse{60, 80};
    scripted.MouseMove(mouse);
    Frame();
    Image shot = Shoot("inverted");
    rig->SetIsInverted(false);
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(cursors->cursor, cursors->cursorDefaultInvert);
    // Its paper rim shows light on the dark view, round an ink body.
    int light = 0;
    for (int dy = 0; dy < 30; ++dy)
        for (int dx = -3; dx < 20; ++dx) {
            Color32 c = shot.Pixel(int(mouse.x) + dx, shot.height() - 1 - int(mouse.y) + dy);
            light += c.r > 200 && c.g > 200 && c.b > 200;
        }
    EXPECT_GT(light, 40);
    EXPECT_LT(InsideArrow(shot, mouse).r, 60) << "an ink body: not inverted a second time";
}

}  // namespace
