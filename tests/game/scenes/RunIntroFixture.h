// The opening's script on stand-in animations of known travel and events: a story with the
// run sub-scene (the script machine, the runner, the door figure, the scenery) and the next
// one, the input manager, a main camera rig showing 8 x 6 world units on the 800 x 600
// screen, and taps and swipes on the figures' screen rectangles.
#pragma once
#include <string>
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/camera/MainCamera.h"
#include "game/characters/CharacterManager.h"
#include "game/core/Game.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"
#include "game/input/InputManager.h"
#include "game/scenes/FigureCameraOffset.h"
#include "game/scenes/RunIntroState.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

class RunIntroTest : public AnimationTest {
protected:
    RunIntroTest() {
        using animtest::Frame;
        // 16 pixels (0.2 units) a frame toward the drawn facing (left).
        auto moving = [](int frames, std::vector<std::string> lastEvents = {}) {
            std::vector<animtest::Json> out;
            for (int i = 0; i < frames; ++i)
                out.push_back(Frame("f0", {-16, 0},
                                    i == frames - 1 ? lastEvents : std::vector<std::string>{}));
            return out;
        };
        WriteAnim("anim-run-loop-run", moving(2));
        WriteAnim("anim-run-turn-run", {Frame("a0"), Frame("a1")}, true);
        WriteAnim("anim-run-turn-run-lockcamera", {Frame("a0", {}, {"lockcamera"}), Frame("a1")},
                  true);
        WriteAnim("anim-run-hitwall-lie",
                  {Frame("b0", {-16, 0}), Frame("b1", {}, {"action-hitwall"}), Frame("b2")});
        for (const char* n : {"anim-lie", "anim-side", "anim-lie-getup-side"})
            WriteAnim(n, {Frame("f1"), Frame("f2")});
        for (int i = 1; i <= 3; ++i) {
            WriteAnim("anim-lie-feedback" + std::to_string(i) + "-lie", {Frame("f3")});
            WriteAnim("anim-side-feedback" + std::to_string(i), {Frame("f3")});
        }
        WriteAnim("anim-side-turn-side", {Frame("a0"), Frame("a1")}, true);
        for (const char* n : {"anim-side-leave-walk", "anim-walk-speedup-run",
                              "anim-walk-loop-walk", "anim-door-walk"})
            WriteAnim(n, moving(2));
        MakeManager();

        auto* gameObject = engine::GameObject::Create("Game");
        gameObject->SetActive(false);
        input = gameObject->AddComponent<game::InputManager>();
        gameObject->AddComponent<game::Game>();
        gameObject->SetActive(true);
        engine::GameObject::Create("Characters")->AddComponent<game::CharacterManager>();

        auto* rig = engine::GameObject::Create("Rig");
        rig->transform()->SetPosition({0, 0, -10});
        camera =
            engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
        camera->isMain = true;
        mainCamera = rig->AddComponent<game::MainCamera>();
        mainCamera->SetIsInverted(false);

        auto* story = engine::GameObject::Create("Story");
        story->SetActive(false);
        run = engine::GameObject::Create("Run", story->transform())
                  ->AddComponent<game::SubSceneState>();
        next = engine::GameObject::Create("Next", story->transform())
                   ->AddComponent<game::SubSceneState>();
        for (game::SubSceneState* s : {run, next}) s->cameraInverted = false;
        game::SceneEnd end;
        end.toState = next;
        run->endings = {end};
        storyFsm = story->AddComponent<game::ObjectFSM>();
        story->AddComponent<game::GameScene>()->subSceneFsm = storyFsm;

        runner = MakeFigure("Runner", 0);
        door = MakeFigure("Door", 0);
        door.root->transform()->SetPosition({0, -50, 0});
        scenery = engine::GameObject::Create("Scenery", run->transform());
        closed = engine::GameObject::Create("Closed", scenery->transform());
        open = engine::GameObject::Create("Open", scenery->transform());
        open->SetActive(false);
        scenery->SetActive(false);

        auto* scriptObject = engine::GameObject::Create("Script", run->transform());
        scriptFsm = scriptObject->AddComponent<game::ObjectFSM>();
        script = engine::GameObject::Create("Intro", scriptObject->transform())
                     ->AddComponent<game::RunIntroState>();
        script->runCharacter = runner.character;
        script->doorCharacter = door.character;
        script->scenery = scenery->transform();
        script->doorClosed = closed;
        script->doorOpen = open;
        story->SetActive(true);
        storyFsm->SetState(run);
        camera->orthographicSize = 3;
        scriptFsm->SetState(script);
        Tick();
    }
    ~RunIntroTest() override { mainCamera->SetIsInverted(false); }

    struct Figure {
        animtest::Figure figure;
        game::Character* character = nullptr;
        engine::GameObject* root = nullptr;
    };
    Figure MakeFigure(const std::string& name, float x) {
        Figure f;
        f.figure = animtest::Figure::Make(name);
        f.root = f.figure.root;
        f.root->transform()->SetParent(run->transform(), false);
        f.root->transform()->SetPosition({x, 0, 0});
        f.character = f.root->AddComponent<game::Character>();
        f.root->AddComponent<game::FigureCameraOffset>();
        return f;
    }

    // One display frame (input, updates, late updates), then one frame tick.
    void Tick() {
        runtime.StepFrame(1.0f / 60);
        game::FrameTickManager::FrameTick();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) Tick();
    }
    // Ticks until `done` holds; false after `limit` ticks.
    template <class F>
    bool TickUntil(F done, int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }

    std::string Current() const {
        auto* s = storyFsm->currentState();
        return s ? s->gameObject()->name : "none";
    }
    game::Character* active() const { return script->activeCharacter.get(); }
    engine::Vec2 Centre() const {
        engine::Rect r = active()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A tap at an offset (screen pixels) from the active figure's centre: down in one frame,
    // up in the next; the input manager reports the click in the frame after the lift.
    void Tap(engine::Vec2 offset = {}) {
        engine::Vec2 at = Centre() + offset;
        scripted.TouchDown(0, at);
        Tick();
        scripted.TouchUp(0);
        Tick();
        Tick();
    }
    // Display frames without frame ticks (the figures stand still) until the re-entry a
    // second after the exit has run.
    void WaitForReentry() {
        int count = script->walkLeaveCount;
        for (int i = 0; i < 90 && script->walkLeaveCount == count; ++i)
            runtime.StepFrame(1.0f / 60);
        ASSERT_EQ(script->walkLeaveCount, count + 1) << "no re-entry a second after the exit";
    }
    // A fast swipe across the active figure, from its centre − delta to its centre + delta.
    void Swipe(engine::Vec2 delta) {
        engine::Vec2 c = Centre();
        scripted.TouchDown(0, c - delta);
        Tick();
        scripted.MoveTo(0, c + delta);
        Tick();
        scripted.TouchUp(0);
        Tick();
    }
    // Screen pixels toward the active figure's back.
    float Behind() const { return active()->lookDir() == game::Direction::Right ? -1.f : 1.f; }
    bool Lying() const {
        return active()->currentAction() == "anim-lie" && active()->queueEndAction() == "anim-lie";
    }
    // Sends the running active figure off behind it and waits for its re-entry.
    void Leave() {
        ASSERT_TRUE(TickUntil([this] { return script->waitForTurn; }));
        Tap({Behind() * 40, 0});
        ASSERT_TRUE(TickUntil([this] { return script->waitForLeaveSceen; }));
        ASSERT_TRUE(TickUntil([this] { return !script->waitForLeaveSceen; }))
            << "it left the screen";
        WaitForReentry();
    }
    // The same, until it lies after the wall.
    void LeaveAndSmash() {
        Leave();
        ASSERT_TRUE(TickUntil([this] { return Lying(); }));
    }
    // Gets the lying figure up (a swipe up) and sets it running (a tap in front).
    void GetUpAndRun() {
        Swipe({0, 60});
        ASSERT_TRUE(TickUntil([this] { return script->waitForWalk; }));
        Tap({-Behind() * 40, 0});
        ASSERT_TRUE(TickUntil([this] { return script->waitForTurn; }));
    }

    game::InputManager* input = nullptr;
    engine::Camera* camera = nullptr;
    game::MainCamera* mainCamera = nullptr;
    game::SubSceneState *run = nullptr, *next = nullptr;
    game::ObjectFSM *storyFsm = nullptr, *scriptFsm = nullptr;
    game::RunIntroState* script = nullptr;
    Figure runner, door;
    engine::GameObject *scenery = nullptr, *closed = nullptr, *open = nullptr;
    engine::ScriptedInput scripted;
};
