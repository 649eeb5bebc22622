// What the play tests of the hands, fingers and chain sub-scenes share: the story started as
// the app starts it, a jump straight into one sub-scene by name, a finger dragged along
// world points, waiting, the journal of entries and endings, and screenshots with a count
// of ink pixels in a world rectangle.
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
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/StoryEvents.h"
#include "game/core/SubSceneState.h"
#include "game/gui/GUIStartGame.h"

namespace playtest {

class HandsPlayTest : public StoryWindowTest {
protected:
    // The story at `level` (as the level menu starts it).
    explicit HandsPlayTest(int level = 1) {
        entered_ = game::StoryEvents::OnSubSceneEntered().Add(
            [this](const std::string& name, int) { entered.push_back(name); });
        ending_ = game::StoryEvents::OnEndingTaken().Add(
            [this](const std::string&, const std::string& name) { endings.push_back(name); });
        game::GUIStartGame::sceneIdToLoad = level;
        engine::SceneManager::LoadScene("boot");
        runtime.StepFrames(2);
        Wait(0.5f);
    }
    ~HandsPlayTest() override {
        game::StoryEvents::OnSubSceneEntered().Remove(entered_);
        game::StoryEvents::OnEndingTaken().Remove(ending_);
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
    // Enters a sub-scene of the story directly, as its ending from the one before would.
    void Enter(const std::string& subScene) {
        auto* state = PropComponent<game::SubSceneState>(subScene);
        ASSERT_NE(state, nullptr);
        game::GameScene::instance()->subSceneFsm->SetState(state);
        runtime.StepFrame(kFrame);
    }
    static engine::Vec2 Screen(engine::Vec2 world) {
        engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    static engine::Vec2 In(const std::string& subScene, engine::Vec2 local) {
        return Prop(subScene)->TransformPoint({local.x, local.y, 0}).xy();
    }
    // A finger down at the first point, along the others at `speed` world units a second,
    // held `hold` seconds at the end; lifted unless `lift` is false.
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
    engine::Image Shoot(const std::string& name) {
        runtime.StepFrame(kFrame);
        auto image = engine::RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / ("hands_" + name + ".png")).string());
        return *image;
    }
    // Pixels inside a world rectangle (centre, size) that are dark (ink on paper) or, with
    // `light`, bright (ink of the inverted picture).
    static int InkIn(const engine::Image& image, engine::Vec2 centre, engine::Vec2 size,
                     bool light = false) {
        return CountPixels(image, Screen(centre - size * 0.5f), Screen(centre + size * 0.5f),
                           [light](engine::Color32 c) {
                               return light ? (c.r > 165 && c.g > 165 && c.b > 165)
                                            : (c.r < 90 && c.g < 90 && c.b < 90);
                           });
    }

    engine::ScriptedInput finger;
    std::vector<std::string> entered, endings;
    engine::EventId entered_ = 0, ending_ = 0;
};

}  // namespace playtest
