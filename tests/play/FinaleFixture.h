// What the finale's play tests share: the story started as the app starts it, drawn by the
// real GLES3 renderer headless, a finger dragged along world points, screenshots under
// test-output/finale_<name>.png, and the sub-scenes entered and endings taken so far.
#pragma once
#include <gmock/gmock.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "StoryWindowTest.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/StoryEvents.h"
#include "game/core/SubSceneState.h"
#include "game/gui/GUIStartGame.h"
#include "game/gui/GameGUI.h"
#include "game/props/Plug.h"

namespace playtest {

class FinaleFixture : public StoryWindowTest {
protected:
    FinaleFixture() {
        entered_ = game::StoryEvents::OnSubSceneEntered().Add(
            [this](const std::string& name, int) { entered.push_back(name); });
        ending_ = game::StoryEvents::OnEndingTaken().Add(
            [this](const std::string&, const std::string& name) { endings.push_back(name); });
    }
    ~FinaleFixture() override {
        game::StoryEvents::OnSubSceneEntered().Remove(entered_);
        game::StoryEvents::OnEndingTaken().Remove(ending_);
    }

    // The app's start at the first cable; the story's sub-scenes then lie ready.
    void StartStory() {
        game::GUIStartGame::sceneIdToLoad = 1;
        engine::SceneManager::LoadScene("boot");
        runtime.StepFrames(2);
        Wait(0.5f);
    }
    // Enters a sub-scene as an ending would, straight from the one being played.
    void Enter(const std::string& subScene) {
        auto* state = Prop(subScene)->GetComponent<game::SubSceneState>();
        ASSERT_NE(state, nullptr) << subScene;
        game::GameScene::instance()->subSceneFsm->SetState(state);
        runtime.StepFrame(kFrame);
    }

    static engine::Transform* Prop(const std::string& path) {
        engine::Transform* t = engine::FindRootObject("Story")->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    template <class T>
    static T* PropComponent(const std::string& path) {
        engine::Transform* t = Prop(path);
        return t ? t->GetComponent<T>() : nullptr;
    }
    static engine::Vec2 Screen(engine::Vec2 world) {
        engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    // A world point of a sub-scene, given in the sub-scene's own frame.
    static engine::Vec2 In(const std::string& subScene, engine::Vec2 local) {
        return Prop(subScene)->TransformPoint({local.x, local.y, 0}).xy();
    }
    // A finger along the world points at `speed` units per second, held at the end for
    // `hold` seconds and lifted unless `lift` is false.
    void Drag(const std::vector<engine::Vec2>& path, float speed, float hold, bool lift = true) {
        finger.TouchDown(0, Screen(path.front()));
        runtime.StepFrame(kFrame);
        for (size_t i = 1; i < path.size(); ++i) {
            engine::Vec2 a = path[i - 1], b = path[i];
            int frames = std::max(1, static_cast<int>((b - a).magnitude() / speed / kFrame));
            for (int f = 1; f <= frames; ++f) {
                finger.MoveTo(0, Screen(a + (b - a) * (static_cast<float>(f) / frames)));
                runtime.StepFrame(kFrame);
            }
        }
        Wait(hold);
        if (!lift) return;
        finger.TouchUp(0);
        runtime.StepFrame(kFrame);
    }
    // A short press; the press counts a few frames after the finger is lifted.
    void Tap(engine::Vec2 world) {
        finger.TouchDown(0, Screen(world));
        Wait(0.1f);
        finger.TouchUp(0);
        runtime.StepFrames(3, kFrame);
    }
    engine::Image Shoot(const std::string& name) {
        runtime.StepFrame(kFrame);
        auto image = engine::RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / ("finale_" + name + ".png")).string());
        return *image;
    }
    // Ink pixels (dark on paper, or light on the inverted picture) in a world rectangle.
    static int InkIn(const engine::Image& image, engine::Vec2 centre, engine::Vec2 size,
                     bool inverted = false) {
        return CountPixels(image, Screen(centre - size * 0.5f), Screen(centre + size * 0.5f),
                           [inverted](engine::Color32 c) {
                               bool dark = c.r < 90 && c.g < 90 && c.b < 90;
                               return inverted ? !dark && c.r > 165 : dark;
                           });
    }
    // The labels of the story scene that show now, by their text.
    static std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        for (auto* text : engine::FindObjectsOfType<engine::ui::Text>())
            if (!text->text.empty() && text->gameObject()->transform()->IsChildOf(
                                           engine::FindRootObject("Story")->transform()))
                texts.push_back(text->text);
        return texts;
    }

    // A pair's plug of the two pairs, lying at `x0` of the sub-scene: up off the floor, over
    // and down into the pair's socket, let go.
    void PlugPair(const std::string& pair, float x0) {
        Drag({In("Two Pairs", {x0 + 0.1f, -2.9f}), In("Two Pairs", {x0 + 0.8f, -0.8f}),
              In("Two Pairs", {x0 + 2.8f, -0.8f}), In("Two Pairs", {x0 + 2.8f, -2.2f})},
             5, 0.5f);
        Wait(0.2f);
        EXPECT_EQ(PropComponent<game::Plug>("Two Pairs/" + pair + "/Plug")->plugged.get(),
                  PropComponent<game::Plug>("Two Pairs/" + pair + "/Socket"))
            << pair << " plugged in";
    }
    // The light switch's hanging hand into its socket with its two fingers; the magnet
    // takes it the last bit.
    void PlugTheHandIn() {
        Drag({In("Light Switch", {-1.0f, -1.75f}), In("Light Switch", {0.0f, -0.8f}),
              In("Light Switch", {1.0f, -1.0f}), In("Light Switch", {1.0f, -1.45f})},
             3, 0.3f);
    }
    // The GUI machine's screen, by its class.
    static std::string GuiScreen() {
        game::ObjectFSMState* s = game::GameGUI::machine()->currentState();
        return s ? s->classInfo().name : "none";
    }
    // A tap in the middle of a GUI widget (screen space).
    void TapWidget(engine::GameObject* widget) {
        ASSERT_NE(widget, nullptr);
        engine::Vec3 corners[4];
        widget->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
        finger.TouchDown(0, {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        runtime.StepFrame(kFrame);
        finger.TouchUp(0);
        runtime.StepFrames(2, kFrame);
    }

    engine::ScriptedInput finger;
    std::vector<std::string> entered, endings;
    engine::EventId entered_ = 0, ending_ = 0;
};

}  // namespace playtest
