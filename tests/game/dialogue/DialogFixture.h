// The talk sub-scene headless: the story with one sub-scene "Talk" whose ending
// "talkfinished" leads nowhere (it is recorded), the two figures, the bench, the real
// conversation canvas and the bench conversation, an 800 × 600 screen and a camera that
// keeps the woman in view.
#pragma once
#include <gmock/gmock.h>
#include <functional>
#include <string>
#include <vector>
#include "engine/audio/AudioListener.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/animation/AnimationManager.h"
#include "game/characters/CharacterManager.h"
#include "game/core/StoryEvents.h"
#include "game/localisation/Localization.h"
#include "game/localisation/LocalizedText.h"
#include "tests/game/dialogue/TalkSceneBuilder.h"
#include "tests/game/scenes/SceneTestSupport.h"

class DialogTest : public scenetest::SceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    DialogTest() {
        game::Localization::ResetToDefaults();
        engine::PlayerPrefs::SetString("language", "en");
        runtime.GetOrAddSystem<engine::RenderSystem>(
            std::make_unique<engine::HeadlessBackend>(engine::PixelSize{800, 600}));
        auto* camObject = engine::GameObject::Create("Camera");
        camObject->transform()->SetPosition({0, 1.6f, -10});
        camera = camObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 4;
        camera->isMain = true;
        camObject->AddComponent<engine::AudioListener>();
        engine::GameObject::Create("Clock")->AddComponent<game::FrameTickManager>();
        auto* animations = engine::GameObject::Create("Animations");
        animations->SetActive(false);
        animations->AddComponent<game::AnimationManager>()->animationFolders = {
            "assets/animations"};
        animations->SetActive(true);
        engine::GameObject::Create("Characters")->AddComponent<game::CharacterManager>();
        ending_ = game::StoryEvents::OnEndingTaken().Add(
            [this](const std::string&, const std::string& name) { endings.push_back(name); });
        MakeStory({"Talk"});
        subScene = scenes[0];
        subScene->endings.clear();
        game::SceneEnd& e = subScene->endings.emplace_back();
        e.name = "talkfinished";
        e.delay = 0;
        talk = talktest::BuildTalk(subScene->transform(), camera);
        ended_ = talk.dialog->OnDialogEnded.Add(
            [this](game::DialogEndingType t) { endedWith.push_back(t); });
    }
    ~DialogTest() override {
        game::StoryEvents::OnEndingTaken().Remove(ending_);
        game::Localization::ResetToDefaults();
    }

    // Enters the talk; the script machine takes its first state with the next frame.
    void Enter() {
        fsm->SetState(subScene);
        ASSERT_TRUE(WaitFor([this] { return ScriptState() != nullptr; }, 0.1f));
    }
    // The warnings that say a line was not spoken.
    std::vector<std::string> Unspoken() const {
        std::vector<std::string> out;
        for (const std::string& w : log.Messages(engine::LogLevel::Warning))
            if (w.find("no clip found") != std::string::npos) out.push_back(w);
        return out;
    }
    void Wait(float seconds) {
        runtime.StepFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
    }
    bool WaitFor(const std::function<bool()>& done, float seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            runtime.StepFrame(kFrame);
        }
        return done();
    }
    game::ObjectFSMState* ScriptState() const { return talk.script->currentState(); }
    // Waits until answers are offered; false when none came.
    bool WaitForAnswers(float seconds = 20) {
        return WaitFor([this] { return talk.dialog->waitingForSelection; }, seconds);
    }
    // Answers and waits until the next item's answers, the ending, or the time is up.
    void Answer(int option) {
        ASSERT_TRUE(WaitForAnswers()) << "no answers offered at '" << Item() << "'";
        talk.dialog->SelectOption(option);
        runtime.StepFrame(kFrame);
    }
    std::string Item() const { return talk.dialog->activeDialogItem; }
    game::LocalizedText* NpcBubble() const { return talk.dialog->npcPlayerText.get(); }
    game::LocalizedText* PlayerBubble() const { return talk.dialog->controlledPlayerText.get(); }
    game::LocalizedText* Button(size_t i) const { return talk.dialog->buttonTexts[i].get(); }
    static bool Shown(game::LocalizedText* label) {
        return label->gameObject()->activeInHierarchy();
    }

    engine::Camera* camera = nullptr;
    game::SubSceneState* subScene = nullptr;
    talktest::TalkScene talk;
    std::vector<std::string> endings;
    std::vector<game::DialogEndingType> endedWith;
    engine::EventId ending_ = 0, ended_ = 0;
};
