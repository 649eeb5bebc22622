// What the sub-scene tests share: a Game with its input manager, a story object carrying
// the GameScene and the sub-scene machine with one sub-scene per name, a journal of entries
// and entrances, and the analytics lines written into the test's own prefs folder.
#pragma once
#include <gtest/gtest.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include "engine/analytics/Analytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/FrameTickManager.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/Progress.h"
#include "game/core/SubSceneState.h"
#include "game/input/InputManager.h"
#include "support/EngineTest.h"

namespace scenetest {

// The process-wide state of the clock, the story and the progress, back to start-up values.
inline void ResetStatics() {
    game::FrameTickManager::ResetToDefaults();
    game::GameScene::ResetToDefaults();
    game::Progress::ResetToDefaults();
}

class SceneTest : public EngineTest {
protected:
    SceneTest() {
        ResetStatics();
        engine::Analytics::Initialize();
        auto* game = engine::GameObject::Create("Game");
        game->SetActive(false);
        input = game->AddComponent<game::InputManager>();
        game->AddComponent<game::Game>();
        game->SetActive(true);
    }
    ~SceneTest() override { ResetStatics(); }

    // The story: a GameScene and the sub-scene machine on one object, one sub-scene per name
    // below it; the first `levels` of them are loadableScenes. Built inactive and woken at
    // once, as loading a scene does. Sub-scenes write "<name> enter (input on|off)" on entry.
    void MakeStory(const std::vector<std::string>& names, int levels = -1) {
        story = engine::GameObject::Create("Story");
        story->SetActive(false);
        for (const std::string& n : names) {
            auto* s = engine::GameObject::Create(n, story->transform())
                          ->AddComponent<game::SubSceneState>();
            s->onEnter.AddListener([this, n] { Note(n + " enter" + InputNote()); });
            scenes.push_back(s);
        }
        fsm = story->AddComponent<game::ObjectFSM>();
        gameScene = story->AddComponent<game::GameScene>();
        gameScene->subSceneFsm = fsm;
        int count = levels < 0 ? static_cast<int>(names.size()) : levels;
        for (int i = 0; i < count; ++i) gameScene->loadableScenes.emplace_back(scenes[i]);
        story->SetActive(true);
    }

    // An entrance of `to` from `from` through the ending `name`, noted in the journal.
    void AddStart(game::SubSceneState* to, game::SubSceneState* from, const std::string& name) {
        game::SceneStart& s = to->starts.emplace_back();
        s.fromState = from;
        s.name = name;
        std::string line = to->gameObject()->name + " entrance from " + from->gameObject()->name +
                           " '" + name + "'";
        s.onEnterState.AddListener([this, line] { Note(line + InputNote()); });
    }

    void Note(const std::string& line) { journal.push_back(line); }
    std::string InputNote() const { return input->inputEnabled ? " (input on)" : " (input off)"; }
    std::string Current() const {
        game::ObjectFSMState* s = fsm->currentState();
        return s ? s->gameObject()->name : "none";
    }

    // The analytics events written so far, one JSON object each.
    std::vector<nlohmann::json> AnalyticsLines() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(prefs.folder() / engine::Analytics::kFileName);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    game::InputManager* input = nullptr;
    engine::GameObject* story = nullptr;
    game::ObjectFSM* fsm = nullptr;
    game::GameScene* gameScene = nullptr;
    std::vector<game::SubSceneState*> scenes;
    std::vector<std::string> journal;
};

// An ending of a sub-scene as the designer writes it.
inline game::SceneEnd Ending(const std::string& name, game::SubSceneState* to, float delay = 0,
                             int maxCount = 0) {
    game::SceneEnd e;
    e.name = name;
    e.toState = to;
    e.delay = delay;
    e.maxCount = maxCount;
    return e;
}

}  // namespace scenetest
