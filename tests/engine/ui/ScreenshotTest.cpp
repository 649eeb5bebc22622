// The user interface on the real GLES3 renderer (SDL's offscreen driver on Mesa): what a
// person would see. The picture is also written to the test output folder.
#include <gtest/gtest.h>
#include "UITestSupport.h"
#include "support/TestWindow.h"
#include "engine/platform/Window.h"
#include "engine/render/gles3/Gles3Backend.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

constexpr int kWidth = 320, kHeight = 240;

class UIScreenshotTest : public EngineTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }

    // Counts pixels of the picture (rows from the top) in a rectangle given from the
    // bottom-left corner, as the UI places things, that pass `test`.
    template <class F>
    static int Count(const engine::Image& picture, int x0, int y0, int w, int h, F test) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += test(picture.Pixel(x, picture.height() - 1 - y));
        return n;
    }
};

TEST_F(UIScreenshotTest, WidgetsAndTextInTwoScriptsShowOverTheWorld) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->backgroundColor = {0, 0, 0, 1};
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* red = UITest::ImageWidget("red", canvas->gameObject(), {20, 20}, {100, 50});
    red->color = {1, 0, 0, 1};
    auto* label =
        UITest::Widget("label", canvas->gameObject(), {140, 120}, {170, 60})->AddComponent<Text>();
    label->text = "Hi 猫と犬";
    label->fontSize = 40;
    label->wrap = false;
    label->color = {1, 1, 1, 1};
    label->alignment = TextAnchor::MiddleLeft;
    runtime.StepFrame();

    ASSERT_NE(dynamic_cast<Gles3Backend*>(&RenderSystem::current().backend()), nullptr);
    std::optional<engine::Image> picture = RenderSystem::current().ReadScreenPixels();
    ASSERT_TRUE(picture.has_value());
    picture->SavePng((testsupport::OutputDir() / "ui-widgets.png").string());
    auto isRed = [](Color32 c) { return c.r > 240 && c.g < 15 && c.b < 15; };
    auto isInk = [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    EXPECT_EQ(Count(*picture, 20, 20, 100, 50, isRed), 100 * 50);
    EXPECT_EQ(Count(*picture, 0, 0, 20, 240, isRed), 0);
    // Ink where the Latin letters are, and where the Japanese ones are (from the fallback).
    int latinWidth = static_cast<int>(TextGenerator::PreferredWidth("Hi ", label->settings()));
    EXPECT_GT(Count(*picture, 140, 120, latinWidth, 60, isInk), 100);
    EXPECT_GT(Count(*picture, 140 + latinWidth, 120, 170 - latinWidth, 60, isInk), 300);
    EXPECT_EQ(Count(*picture, 0, 200, 320, 40, isInk), 0);
}

}  // namespace
