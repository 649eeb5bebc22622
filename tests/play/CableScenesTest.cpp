// The first cable and the button sub-scenes of the story scene, started as the app starts
// them, drawn by the real GLES3 renderer headless and played with a finger: a plug dragged
// into its socket, the big button pressed, and what a person sees of both.
#include <gmock/gmock.h>
#include <cmath>
#include <string>
#include <vector>
#include "engine/analytics/Analytics.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "game/camera/MainCamera.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/Progress.h"
#include "game/core/StoryEvents.h"
#include "game/props/Clickable.h"
#include "game/props/Plug.h"
#include "support/EngineTest.h"
#include "support/TestWindow.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kFrame = 1.0f / 60.0f;

void ResetStatics() {
    game::FrameTickManager::ResetToDefaults();
    game::GameScene::ResetToDefaults();
    game::Progress::ResetToDefaults();
}

class CableScenesTest : public EngineTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }

    CableScenesTest() {
        ResetStatics();
        Shader::ClearGlobals();
        Analytics::Initialize();
        entered_ = game::StoryEvents::OnSubSceneEntered().Add(
            [this](const std::string& name, int) { entered.push_back(name); });
        ending_ = game::StoryEvents::OnEndingTaken().Add(
            [this](const std::string&, const std::string& name) { endings.push_back(name); });
        SceneManager::LoadScene("boot");
        runtime.StepFrames(2);  // the bootstrap loads the story on its first frame
    }
    ~CableScenesTest() override {
        game::StoryEvents::OnSubSceneEntered().Remove(entered_);
        game::StoryEvents::OnEndingTaken().Remove(ending_);
        Shader::ClearGlobals();
        ResetStatics();
    }

    static Transform* Prop(const std::string& path) {
        Transform* t = FindRootObject("Story")->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    template <class T>
    static T* PropComponent(const std::string& path) {
        Transform* t = Prop(path);
        return t ? t->GetComponent<T>() : nullptr;
    }
    static Vec2 Screen(Vec2 world) {
        Vec3 p = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    // A finger along the world points at `speed` units per second, held at the end for
    // `hold` seconds and lifted.
    void Drag(const std::vector<Vec2>& path, float speed, float hold) {
        finger.TouchDown(0, Screen(path.front()));
        runtime.StepFrame(kFrame);
        for (size_t i = 1; i < path.size(); ++i) {
            Vec2 a = path[i - 1], b = path[i];
            int frames = std::max(1, static_cast<int>((b - a).magnitude() / speed / kFrame));
            for (int f = 1; f <= frames; ++f) {
                finger.MoveTo(0, Screen(a + (b - a) * (static_cast<float>(f) / frames)));
                runtime.StepFrame(kFrame);
            }
        }
        Wait(hold);
        finger.TouchUp(0);
        runtime.StepFrame(kFrame);
    }
    void Wait(float seconds) {
        runtime.StepFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
    }
    Image Shoot(const std::string& name) {
        runtime.StepFrame(kFrame);
        auto image = RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / ("cables_" + name + ".png")).string());
        return *image;
    }
    // Ink pixels inside a world rectangle (centre, size) on the screen.
    static int InkIn(const Image& image, Vec2 centre, Vec2 size) {
        Vec2 lo = Screen(centre - size * 0.5f), hi = Screen(centre + size * 0.5f);
        int n = 0;
        for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(image.height(), static_cast<int>(hi.y)); ++y)
            for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(image.width(), static_cast<int>(hi.x)); ++x) {
                Color32 c = image.Pixel(x, image.height() - 1 - y);
                n += c.r < 90 && c.g < 90 && c.b < 90;
            }
        return n;
    }
    // A world point of a sub-scene, given in the sub-scene's own frame.
    static Vec2 In(const std::string& subScene, Vec2 local) {
        return Prop(subScene)->TransformPoint({local.x, local.y, 0}).xy();
    }

    ScriptedInput finger;
    std::vector<std::string> entered, endings;
    EventId entered_ = 0, ending_ = 0;
};

TEST_F(CableScenesTest, DebugButton) {
    game::GameScene::SetScene(1);
    Wait(1);
    auto* button = PropComponent<game::Clickable>("Button/Button");
    ASSERT_NE(button, nullptr);
    Vec2 at = In("Button", {-2.4f, 0.6f});
    finger.TouchDown(0, Screen(at));
    runtime.StepFrame(kFrame);
    std::printf("hit %d started %d down %d input %d\n", button->IsHitAt(Screen(at)), button->wasPressStarted, button->isDown, 0);
    Wait(0.2f);
    finger.TouchUp(0);
    runtime.StepFrames(3, kFrame);
    std::printf("hit %d started %d down %d\n", button->isHit, button->wasPressStarted, button->isDown);
    Wait(1.5f);
    for (auto& e : endings) std::printf("ending %s\n", e.c_str());
    for (auto& e : log.entries()) std::printf("log %s\n", e.message.c_str());
}

}  // namespace
