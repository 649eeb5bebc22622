// The first cable and the button sub-scenes of the story scene, started as the app starts
// them, drawn by the real GLES3 renderer headless and played with a finger: a plug dragged
// into its socket, the big button pressed, and what a person sees of both.
#include <gmock/gmock.h>
#include <cmath>
#include <string>
#include <vector>
#include "StoryWindowTest.h"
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
#include "game/gui/GUIStartGame.h"
#include "game/props/Clickable.h"
#include "game/props/Plug.h"
#include "game/scenes/CableScene2.h"
#include "support/EngineTest.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using playtest::kFrame;
using playtest::kHeight;
using playtest::kWidth;

class CableScenesTest : public playtest::StoryWindowTest {
protected:
    CableScenesTest() {
        entered_ = game::StoryEvents::OnSubSceneEntered().Add(
            [this](const std::string& name, int) { entered.push_back(name); });
        ending_ = game::StoryEvents::OnEndingTaken().Add(
            [this](const std::string&, const std::string& name) { endings.push_back(name); });
        game::GUIStartGame::sceneIdToLoad = 1;  // the first cable, as the level menu starts it
        SceneManager::LoadScene("boot");
        runtime.StepFrames(2);  // the bootstrap loads the story on its first frame
        Wait(0.5f);             // the jump lets the first cable settle before it enters
    }
    ~CableScenesTest() override {
        game::StoryEvents::OnSubSceneEntered().Remove(entered_);
        game::StoryEvents::OnEndingTaken().Remove(ending_);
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
        return CountPixels(image, Screen(centre - size * 0.5f), Screen(centre + size * 0.5f),
                           [](Color32 c) { return c.r < 90 && c.g < 90 && c.b < 90; });
    }
    // A world point of a sub-scene, given in the sub-scene's own frame.
    static Vec2 In(const std::string& subScene, Vec2 local) {
        return Prop(subScene)->TransformPoint({local.x, local.y, 0}).xy();
    }

    ScriptedInput finger;
    std::vector<std::string> entered, endings;
    EventId entered_ = 0, ending_ = 0;
};

TEST_F(CableScenesTest, ThePlugGoesIntoItsSocketShowsTheTitleAndThenTheNextCable) {
    ASSERT_THAT(entered, ElementsAre("First Cable"));
    auto* plug = PropComponent<game::Plug>("First Cable/Plug");
    auto* socket = PropComponent<game::Plug>("First Cable/Socket");
    ASSERT_TRUE(plug && socket);
    Wait(0.5f);
    const Vec2 inSocket = In("First Cable", {2.8f, -2.15f});  // the plug's body, standing in it
    Image start = Shoot("first-cable");
    EXPECT_GT(InkIn(start, In("First Cable", {0.1f, -2.9f}), {0.6f, 0.5f}), 30)
        << "the plug on the floor";
    EXPECT_LT(InkIn(start, inSocket, {0.5f, 0.5f}), 10) << "nothing in the socket yet";

    // Up off the floor, over and down into the socket; let go.
    Drag({In("First Cable", {0.1f, -2.9f}), In("First Cable", {0.8f, -0.8f}),
          In("First Cable", {2.8f, -0.8f}), In("First Cable", {2.8f, -2.2f})},
         5, 0.5f);
    Wait(0.2f);
    EXPECT_EQ(plug->plugged.get(), socket);
    Image plugged = Shoot("plugged-cable");
    EXPECT_GT(InkIn(plugged, inSocket, {0.5f, 0.5f}), 40) << "the plug stands in the socket";
    EXPECT_LT(InkIn(plugged, In("First Cable", {0.1f, -2.9f}), {0.6f, 0.4f}), 5)
        << "not on the floor";
    EXPECT_GT(InkIn(plugged, In("First Cable", {-2.0f, 3.6f}), {0.6f, 0.8f}), 12)
        << "the cable leaves the hook";
    EXPECT_LT(InkIn(plugged, In("First Cable", {2.0f, 3.6f}), {0.6f, 0.8f}), 3)
        << "paper beside it";
    Wait(2);
    EXPECT_THAT(endings, ElementsAre("title"));
    EXPECT_THAT(entered, ElementsAre("First Cable", "Title"));
    finger.TouchDown(1, {kWidth / 2.0f, kHeight / 2.0f});  // the title waits for a press
    runtime.StepFrame(kFrame);
    finger.TouchUp(1);
    Wait(1);
    EXPECT_THAT(entered, ElementsAre("First Cable", "Title", "First Cable"))
        << "back from the title";
    EXPECT_EQ(plug->plugged.get(), socket) << "still in its socket";

    // Out and in again: the plug-in flips the view now, and the story goes on.
    bool wasInverted = game::MainCamera::isInverted();
    Drag({In("First Cable", {2.8f, -2.15f}), In("First Cable", {2.8f, 0.4f}),
          In("First Cable", {2.0f, 0.4f}), In("First Cable", {2.8f, 0.4f}),
          In("First Cable", {2.8f, -2.2f})},
         4, 0.5f);
    Wait(0.2f);
    EXPECT_EQ(plug->plugged.get(), socket);
    EXPECT_NE(game::MainCamera::isInverted(), wasInverted) << "the view flipped";
    Wait(2);
    EXPECT_THAT(endings, ElementsAre("title", "", "nextcable"));
    EXPECT_THAT(entered, ElementsAre("First Cable", "Title", "First Cable", "Button"));
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(CableScenesTest, TheButtonShowsItsPressAndEachPressFlipsTheViewAndGoesToTheRow) {
    game::GameScene::SetScene(2);
    Wait(0.5f);
    ASSERT_THAT(entered, ElementsAre("First Cable", "Button"));
    const Vec2 button = In("Button", {-2.4f, 0.6f}), knob = In("Button", {2.6f, 0.6f});
    const Vec2 band = button + Vec2{0.8f, 0};  // between the cap and the rim
    Image start = Shoot("button");
    EXPECT_GT(InkIn(start, button, {2, 2}), 300) << "the big button";
    EXPECT_GT(InkIn(start, knob, {1.2f, 1.2f}), 150) << "the knob";
    const int bandUp = InkIn(start, band, {0.2f, 0.2f});  // up: mostly paper between cap and rim
    EXPECT_EQ(start.Pixel(20, 20).r, 255) << "ink on paper";

    finger.TouchDown(0, Screen(button));
    Wait(0.2f);
    Image down = Shoot("button-down");
    EXPECT_GT(InkIn(down, band, {0.2f, 0.2f}), bandUp + 15)
        << "down: the cap sunk into its dark rim";
    finger.TouchUp(0);
    runtime.StepFrames(3, kFrame);
    EXPECT_TRUE(game::MainCamera::isInverted());
    Image flipped = Shoot("button-pressed");
    EXPECT_EQ(flipped.Pixel(20, 20).r, 0) << "the picture turned to the negative";
    EXPECT_THAT(endings, ElementsAre("stups"));
    Wait(1.5f);
    EXPECT_THAT(entered, ElementsAre("First Cable", "Button", "Row")) << "on to the row";
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(CableScenesTest, AfterTheRowTheKnobAndFivePressesBringTheCableWhosePlugGoesOn) {
    game::GameScene::SetScene(2);
    Wait(0.5f);
    // What the row's "finished" entrance will do.
    auto* script = PropComponent<game::CableScene2>("Button/Script");
    auto* knob = PropComponent<game::Plug>("Button/Knob");
    ASSERT_TRUE(script && knob);
    script->stupsFinished = true;
    knob->SetKinematic(false);
    Transform* second = Prop("Button/Second Cable");
    ASSERT_FALSE(second->gameObject()->activeSelf());

    // The knob is pulled out of the wall and dropped.
    Drag({In("Button", {2.6f, 0.6f}), In("Button", {2.6f, -1.2f})}, 4, 0.2f);
    EXPECT_EQ(knob->plugged.get(), nullptr);
    EXPECT_TRUE(second->gameObject()->activeInHierarchy()) << "the cable came";
    auto* cablePlug = PropComponent<game::Plug>("Button/Second Cable/Cable Plug");
    ASSERT_NE(cablePlug, nullptr);
    EXPECT_TRUE(cablePlug->body()->isKinematic()) << "still held up";

    const Vec2 button = In("Button", {-2.4f, 0.6f});
    for (int press = 1; press <= 5; ++press) {
        finger.TouchDown(0, Screen(button));
        Wait(0.1f);
        finger.TouchUp(0);
        Wait(0.2f);
    }
    EXPECT_THAT(endings, IsEmpty()) << "presses go nowhere after the row";
    EXPECT_FALSE(cablePlug->body()->isKinematic()) << "the fifth press let the cable go";
    Wait(1);
    Image cable = Shoot("button-cable");
    EXPECT_GT(InkIn(cable, In("Button", {0, 3.6f}), {0.6f, 0.8f}), 12)
        << "the cable hangs from its hook";

    Vec2 grip = cablePlug->transform()->TransformPoint({0.41f, 0, 0}).xy();
    Drag({grip, grip + Vec2{0.7f, 2.1f}, In("Button", {4.6f, -0.8f}), In("Button", {4.6f, -2.2f})},
         5, 0.5f);
    Wait(0.2f);
    EXPECT_EQ(cablePlug->plugged.get(), PropComponent<game::Plug>("Button/Floor Socket"));
    Wait(2);
    EXPECT_THAT(endings, ElementsAre("nextcable"));
    EXPECT_THAT(entered, ElementsAre("First Cable", "Button", "Two Cables"));
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
