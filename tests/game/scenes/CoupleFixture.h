// The couple script on stand-in animations: a story with the couple sub-scene and the next
// one, the left and right men and the couple as figures, and the men's puppet animations
// spawning a small template of the test's own (a limp puppet with drawn legs that never
// step by themselves: the tests set the legs' step). A main camera rig as the scenes have.
#pragma once
#include <string>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/camera/MainCamera.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/Game.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"
#include "game/input/InputManager.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/puppets/PuppetLegs.h"
#include "game/scenes/CouplePlugSceneState.h"
#include "game/scenes/WalkerThirdArriveState.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

// Prepares what every case needs in the constructor: the animation files, the Game object and the
// camera. MakeScene then builds and starts a story in its night or day form and fills the members,
// so it comes before Current, LegsOf and PuppetOf, which read what it made. From there time moves
// through Tick and Until. A test may call MakeScene again after destroying the old story, and the
// members then point to the new objects.
class CoupleSceneTest : public AnimationTest {
protected:
    CoupleSceneTest() {
        using animtest::Frame;
        // The leg settings are static, so they are put back before and after each test; otherwise
        // a change made in one test would still hold in the next.
        game::PuppetLegs::ResetToDefaults();
        // The legs name their animations without the "anim-" prefix that the files written below
        // carry. They sit on a child object, which is why LegsOf searches the children of the man.
        data.Write("templates/test-puppet.json", R"({"root": {"name": "Puppet", "components": [
            {"class": "AnimationTemplateInstance"}, {"class": "PhysicalPuppet", "fields": {"fadeInGravity": false}}],
          "children": [{"name": "Legs", "components": [
            {"class": "SpriteRenderer"}, {"class": "SpriteAnimationControllerBase"},
            {"class": "SpriteAnimationPlayer", "fields": {"fps": 12}},
            {"class": "PuppetLegs", "fields": {"leftAnimName": "legs-left", "rightAnimName": "legs-right"}}]}]}})");
        WriteAnim("anim-legs-left", {Frame("f0", {-8, 0})});
        WriteAnim("anim-legs-right", {Frame("f0", {8, 0})});
        for (const char* side : {"L", "R"}) {
            std::string s = side;
            WriteAnim("anim-cc-pulledguy" + s + "-puppet", {Frame("f0")}, false, "test",
                      "templates/test-puppet.json");
            // Two frames of 16 pixels make a walk of 32 to the left. The tests find each man 0.4
            // to the right of his place because of it: at 0.4 instead of 0, and at 1.4 instead of
            // 1.
            WriteAnim("anim-cc-pulledguy" + s + "-meet",
                      {Frame("f1", {-16, 0}), Frame("f1", {-16, 0})});
            WriteAnim("anim-cc-meet1-" + s, {Frame("f2")});
            WriteAnim("anim-cc-meet2-" + s + "-idle", {Frame("f2")});
            WriteAnim("anim-cc-meet3-" + s, {Frame("f3")});
        }
        for (const char* n :
             {"anim-cc-disconnected-idle", "anim-cc-seperate", "anim-cc-seperated-idle",
              "anim-cc-seperated-plug", "anim-couple-plugged"})
            WriteAnim(n, {Frame("a0")});
        WriteAnim("anim-cc-disconnect", {Frame("a1", {}, {"disconnect"})});
        WriteAnim("anim-empty", {Frame("")});
        MakeManager();

        auto* gameObject = engine::GameObject::Create("Game");
        gameObject->SetActive(false);
        input = gameObject->AddComponent<game::InputManager>();
        gameObject->AddComponent<game::Game>();
        gameObject->SetActive(true);
        auto* rig = engine::GameObject::Create("Rig");
        rig->transform()->SetPosition({0, 0, -10});
        auto* cam =
            engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
        cam->isMain = true;
        mainCamera = rig->AddComponent<game::MainCamera>();
        mainCamera->SetIsInverted(false);
    }
    ~CoupleSceneTest() override {
        // The inversion is read statically and a day scene turns it on, so it must not outlive the
        // test.
        mainCamera->SetIsInverted(false);
        game::PuppetLegs::ResetToDefaults();
    }

    // The story: the couple sub-scene (its first ending leads to "Next") with its script.
    void MakeScene(bool day) {
        auto* story = engine::GameObject::Create("Story");
        // The story stays inactive while it is wired up, so that the script has its figures, its
        // day flag and the machines in place when everything wakes together at the end.
        story->SetActive(false);
        couple = engine::GameObject::Create("Couple Scene", story->transform())
                     ->AddComponent<game::SubSceneState>();
        next = engine::GameObject::Create("Next", story->transform())
                   ->AddComponent<game::SubSceneState>();
        // With both sub-scenes asking for an upright view, a view turned over by day can be put
        // down to the couple script.
        for (game::SubSceneState* s : {couple, next}) s->cameraInverted = false;
        game::SceneEnd end;
        end.toState = next;
        couple->endings = {end};
        storyFsm = story->AddComponent<game::ObjectFSM>();
        story->AddComponent<game::GameScene>()->subSceneFsm = storyFsm;
        left = MakeFigure("Left", 0);
        right = MakeFigure("Right", 1);
        pair = MakeFigure("Couple", 0);
        auto* script = engine::GameObject::Create("Script", couple->transform());
        scriptFsm = script->AddComponent<game::ObjectFSM>();
        state = engine::GameObject::Create("Couple", script->transform())
                    ->AddComponent<game::CouplePlugSceneState>();
        state->couple = pair;
        state->left = left;
        state->right = right;
        state->day = day;
        arrive = engine::GameObject::Create("Arrive", script->transform())
                     ->AddComponent<game::WalkerThirdArriveState>();
        story->SetActive(true);
        storyFsm->SetState(couple);
        scriptFsm->SetState(state);
        Tick();
    }
    game::InteractiveObject* MakeFigure(const std::string& name, float x) {
        animtest::Figure f = animtest::Figure::Make(name);
        f.root->transform()->SetParent(couple->transform(), false);
        f.root->transform()->SetPosition({x, 0, 0});
        return f.root->AddComponent<game::InteractiveObject>();
    }
    // One tick is a runtime step of a sixtieth of a second followed by the game's own frame tick;
    // stepping the runtime alone would leave the second out.
    void Tick() {
        runtime.StepFrame(1.0f / 60);
        game::FrameTickManager::FrameTick();
    }
    // Tests the condition before each tick and once more after the last, so a condition that
    // already holds costs no frame and one met by the final tick still counts. The default limit
    // of 300 ticks is five seconds.
    template <class F>
    bool Until(F done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    // Null until the puppet has been spawned, so tests wait for the legs of both men before they
    // touch them.
    static game::PuppetLegs* LegsOf(game::InteractiveObject* man) {
        return man->gameObject()->GetComponentInChildren<game::PuppetLegs>();
    }
    static game::PhysicalPuppet* PuppetOf(game::InteractiveObject* man) {
        return man->gameObject()->GetComponentInChildren<game::PhysicalPuppet>();
    }
    std::string Current() const {
        auto* s = storyFsm->currentState();
        return s ? s->gameObject()->name : "none";
    }

    engine::ScriptedInput scripted;
    game::InputManager* input = nullptr;
    game::MainCamera* mainCamera = nullptr;
    game::SubSceneState *couple = nullptr, *next = nullptr;
    game::ObjectFSM *storyFsm = nullptr, *scriptFsm = nullptr;
    game::InteractiveObject *left = nullptr, *right = nullptr, *pair = nullptr;
    game::CouplePlugSceneState* state = nullptr;
    game::WalkerThirdArriveState* arrive = nullptr;
};
