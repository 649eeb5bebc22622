// The row of people built as the story scene builds it, with the baked figure animations:
// ten people below one parent, the row's controller and its three states, inside a
// sub-scene whose endings lead nowhere (the sub-scene stays, the endings are recorded).
// A camera shows the whole row (24 units high) on the 800 x 600 headless screen; a finger taps
// people where they are drawn.
#pragma once
#include <gmock/gmock.h>
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterManager.h"
#include "game/core/StoryEvents.h"
#include "game/scenes/StupsApproachState.h"
#include "game/scenes/StupsController.h"
#include "game/scenes/StupsGetUpState.h"
#include "game/scenes/StupsWaitState.h"
#include "tests/game/scenes/SceneTestSupport.h"

class RowTest : public scenetest::SceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    RowTest() {
        runtime.GetOrAddSystem<engine::RenderSystem>(
            std::make_unique<engine::HeadlessBackend>(engine::PixelSize{800, 600}));
        auto* camObject = engine::GameObject::Create("Camera");
        camObject->transform()->SetPosition({17, 1, -10});
        camera = camObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 12;  // the whole row in view
        camera->isMain = true;
        engine::GameObject::Create("Clock")->AddComponent<game::FrameTickManager>();
        auto* animations = engine::GameObject::Create("Animations");
        animations->SetActive(false);
        animations->AddComponent<game::AnimationManager>()->animationFolders = {
            "assets/animations"};
        animations->SetActive(true);
        engine::GameObject::Create("Characters")->AddComponent<game::CharacterManager>();
        ending_ = game::StoryEvents::OnEndingTaken().Add(
            [this](const std::string&, const std::string& name) { endings.push_back(name); });
        MakeStory({"Row"});
        subScene = scenes[0];
        subScene->endings.clear();
        for (const char* name : {"nightcouple", "hit", "finished"}) {
            game::SceneEnd& e = subScene->endings.emplace_back();
            e.name = name;
            e.delay = 0;
        }
        BuildRow();
        fsm->SetState(subScene);
    }
    ~RowTest() override { game::StoryEvents::OnEndingTaken().Remove(ending_); }

    void BuildRow() {
        auto* people = engine::GameObject::Create("People", subScene->transform());
        people->SetActive(false);
        for (int i = 0; i < 10; ++i) MakePerson(people->transform(), i);
        auto* script = engine::GameObject::Create("Script", people->transform());
        row = script->AddComponent<game::StupsController>();
        auto* machine = script->AddComponent<game::ObjectFSM>();
        auto state = [&](const char* name, auto* tag) {
            using State = std::remove_pointer_t<decltype(tag)>;
            auto* s = engine::GameObject::Create(name, script->transform())->AddComponent<State>();
            s->controller = row;
            s->gameObject()->SetActive(false);
            return s;
        };
        getUp = state("Get Up", static_cast<game::StupsGetUpState*>(nullptr));
        approach = state("Approach", static_cast<game::StupsApproachState*>(nullptr));
        wait = state("Wait", static_cast<game::StupsWaitState*>(nullptr));
        machine->startState = getUp;
        rowMachine = machine;
        people->SetActive(true);
    }
    // A person as the scene data makes one: the root moved by the offsets, the animated body
    // with the overlay below it, the shadow beside it.
    static void MakePerson(engine::Transform* parent, int i) {
        auto* root = engine::GameObject::Create("Person 0" + std::to_string(i), parent);
        root->transform()->SetPosition({i * 2.25f, 0, 0});
        auto* body = engine::GameObject::Create("Body", root->transform());
        auto* main = body->AddComponent<engine::SpriteRenderer>();
        auto* pin = engine::GameObject::Create("Pin", body->transform())
                        ->AddComponent<engine::SpriteRenderer>();
        auto* shadow = engine::GameObject::Create("Shadow", root->transform())
                           ->AddComponent<engine::SpriteRenderer>();
        body->AddComponent<game::SpriteAnimationControllerQueued>();
        auto* r = body->AddComponent<game::SpriteAnimationRenderer>();
        r->mainRenderer = main;
        r->shadowRenderer = shadow;
        r->pinRenderer = pin;
        r->movementTarget = root->transform();
        root->AddComponent<game::Character>();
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
    game::Character* At(int i) const { return row->At(i); }
    int Index(const game::Character* c) const { return row->IndexOf(c); }
    bool Ready() const {
        game::Character* a = row->activeCharacter();
        return a && !a->IsBusy() && (!row->lastTouched() || row->lastTouched() == a);
    }
    // The row stands and the first one waits, tense, at its head.
    void WaitForTheRow() {
        ASSERT_TRUE(WaitFor([this] { return rowMachine->currentState() == wait && Ready(); }))
            << "the row never formed";
    }
    // A tap in the middle of a person's drawing (the camera sees the whole row's start).
    void Tap(const game::Character* c) {
        const engine::Rect r = c->screenRect();
        TapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    void TapAt(engine::Vec2 p) {
        finger.TouchDown(0, p);
        runtime.StepFrame(kFrame);
        finger.TouchUp(0);
        // The lift is seen in the frame after it, whoever updates first in that frame.
        runtime.StepFrames(2, kFrame);
    }
    // Puts the row into a known pose at once: everyone facing along the row, relaxed, with
    // `active` tense and active. For the tests that start further down the row.
    void Pose(int active) {
        for (const auto& ref : row->characters) {
            ref->SetLookDir(row->dir);
            ref->StartActionImmediately(ref.get() == At(active) ? "anim-stupstense"
                                                                : "anim-stupsrelaxed");
        }
        row->SetActiveCharacter(At(active));
        row->SetLastTouched(nullptr);
        runtime.StepFrame(kFrame);
    }
    // The animation names each person starts from now on, in order.
    void RecordStarts() {
        started.assign(10, {});
        for (int i = 0; i < 10; ++i) {
            game::Character* c = At(i);
            c->animationController->OnFrameChanged.Add(
                [this, i, c](const game::SpriteAnimationFrame*) {
                    auto& list = started[static_cast<size_t>(i)];
                    const std::string& now = c->animationController->currentAnimName;
                    if (list.empty() || list.back() != now) list.push_back(now);
                });
        }
    }

    engine::Camera* camera = nullptr;
    game::SubSceneState* subScene = nullptr;
    game::StupsController* row = nullptr;
    game::ObjectFSM* rowMachine = nullptr;
    game::StupsGetUpState* getUp = nullptr;
    game::StupsApproachState* approach = nullptr;
    game::StupsWaitState* wait = nullptr;
    engine::ScriptedInput finger;
    std::vector<std::string> endings;
    std::vector<std::vector<std::string>> started;
    engine::EventId ending_ = 0;
};
