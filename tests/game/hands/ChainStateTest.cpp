// The chain sub-scene's script on stand-in animations: the first impact queues the chain's
// jolt and waits for its "chainrestart", a "chainrestart" before any impact does nothing,
// and the second impact ends the sub-scene; leaving empties both figures.
#include <gmock/gmock.h>
#include <string>
#include "engine/core/GameObject.h"
#include "game/camera/MainCamera.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/FrameTickManager.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"
#include "game/input/InputManager.h"
#include "game/scenes/ChainState.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

namespace {

using animtest::Frame;

// Builds a story with two sub-scenes, the chain and its successor, and runs the chain's state on
// two figures with two-frame animations. Two state machines are at work: the story's holds the
// current sub-scene, while the script's, below the chain, holds the state under test. Events reach
// that state by direct calls to its handlers or through a figure's animation controller, and the
// tests read the result from the current and queued actions, the impact counter and the story's
// current state.
class ChainStateTest : public AnimationTest {
protected:
    ChainStateTest() {
        for (const char* n : {"anim-chainpassive", "anim-chainimpact", "anim-chainwait",
                              "anim-chainidle", "anim-chainidle-puppet-chainidle2",
                              "anim-chainidle2-chaindisconnected", "anim-chaindisconnected",
                              "anim-chaindisconnected-slide-chainwait"})
            WriteAnim(n, {Frame("f0"), Frame("f1")});
        // A single frame without a name: what a figure plays once it has been emptied.
        WriteAnim("anim-empty", {Frame("")});
        MakeManager();
        auto* gameObject = engine::GameObject::Create("Game");
        gameObject->SetActive(false);
        gameObject->AddComponent<game::InputManager>();
        gameObject->AddComponent<game::Game>();
        gameObject->SetActive(true);
        auto* rig = engine::GameObject::Create("Rig");
        engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
        camera = rig->AddComponent<game::MainCamera>();
        // Starts from the upright picture, so that an inverted one can only come from the state's
        // entry.
        camera->SetIsInverted(false);

        auto* story = engine::GameObject::Create("Story");
        story->SetActive(false);
        chainScene = engine::GameObject::Create("Chain", story->transform())
                         ->AddComponent<game::SubSceneState>();
        next = engine::GameObject::Create("Two pairs", story->transform())
                   ->AddComponent<game::SubSceneState>();
        game::SceneEnd end;
        // The chain has this one ending, so the second impact can lead nowhere else.
        end.toState = next;
        chainScene->endings = {end};
        storyFsm = story->AddComponent<game::ObjectFSM>();
        story->AddComponent<game::GameScene>()->subSceneFsm = storyFsm;

        single = MakeFigure("Single");
        loop = MakeFigure("Loop");
        auto* scriptObject = engine::GameObject::Create("Script", chainScene->transform());
        auto* chain = scriptObject->AddComponent<game::Chain>();
        // The figures are handed to Chain, not to the state; the state sits below this object and
        // works on them from there.
        chain->singlePlayer = single;
        chain->loop = loop;
        scriptFsm = scriptObject->AddComponent<game::ObjectFSM>();
        state = engine::GameObject::Create("Chain State", scriptObject->transform())
                    ->AddComponent<game::ChainState>();
        // From outside to inside: the story wakes, enters the chain, and only then does the script
        // enter its state, whose entry already plays animations on figures that lie below the
        // chain.
        story->SetActive(true);
        storyFsm->SetState(chainScene);
        scriptFsm->SetState(state);
    }
    // Inversion is static and would otherwise carry over into the next test.
    ~ChainStateTest() override { camera->SetIsInverted(false); }

    game::InteractiveObject* MakeFigure(const std::string& name) {
        animtest::Figure f = animtest::Figure::Make(name);
        f.root->transform()->SetParent(chainScene->transform(), false);
        return f.root->AddComponent<game::InteractiveObject>();
    }
    game::SubSceneState* Current() const {
        // Gives null when the story has no state or one of another type.
        return dynamic_cast<game::SubSceneState*>(storyFsm->currentState());
    }

    game::MainCamera* camera = nullptr;
    game::SubSceneState *chainScene = nullptr, *next = nullptr;
    game::ObjectFSM *storyFsm = nullptr, *scriptFsm = nullptr;
    game::InteractiveObject *single = nullptr, *loop = nullptr;
    game::ChainState* state = nullptr;
};

TEST_F(ChainStateTest, TheEntryInvertsThePictureAndSlidesTheFigureIntoItsChain) {
    EXPECT_TRUE(game::MainCamera::isInverted());
    EXPECT_EQ(loop->currentAction(), "anim-chainpassive");
    // The slide plays first, with the waiting animation queued behind it, so the figure comes to
    // rest without another event.
    EXPECT_EQ(single->currentAction(), "anim-chaindisconnected-slide-chainwait");
    EXPECT_EQ(single->queueEndAction(), "anim-chainwait");
    EXPECT_EQ(state->counter, 0);
}

TEST_F(ChainStateTest, ARestartBeforeAnyImpactDoesNothingAndTheFirstImpactWaitsForOne) {
    // readyForRestart guards this event. It is false until an impact, so the slide goes on
    // undisturbed.
    state->OnLoopEvent("chainrestart");
    EXPECT_EQ(single->currentAction(), "anim-chaindisconnected-slide-chainwait")
        << "no impact yet: nothing restarts";
    EXPECT_FALSE(state->readyForRestart);

    // The impact raises the counter from 0 to 1 and opens the guard. The loop is to return to its
    // passive animation after the jolt.
    state->OnSinglePlayerEvent("impact");
    EXPECT_EQ(state->counter, 1);
    EXPECT_TRUE(state->readyForRestart);
    EXPECT_EQ(loop->queueEndAction(), "anim-chainpassive");
    EXPECT_EQ(Current(), chainScene) << "one impact does not end it";

    // The restart uses up the guard, sends the figure to its idle animation and queues the wait,
    // from which the next impact can come.
    state->OnLoopEvent("chainrestart");
    EXPECT_FALSE(state->readyForRestart);
    EXPECT_EQ(single->currentAction(), "anim-chainidle");
    EXPECT_EQ(single->queueEndAction(), "anim-chainwait");
    state->OnLoopEvent("chainrestart");  // a second restart without an impact: ignored
    EXPECT_EQ(single->currentAction(), "anim-chainidle");
}

TEST_F(ChainStateTest, TheSecondImpactEndsTheSubSceneAndLeavingEmptiesBothFigures) {
    state->OnSinglePlayerEvent("impact");
    state->OnLoopEvent("chainrestart");
    state->OnSinglePlayerEvent("other");  // other events change nothing
    EXPECT_EQ(state->counter, 1);
    // The counter goes from 1 to 2, and this is the impact that ends the sub-scene.
    state->OnSinglePlayerEvent("impact");
    EXPECT_EQ(state->counter, 2);
    // The change of sub-scene is read only after three frames, as it need not happen inside the
    // event call.
    runtime.StepFrames(3, 1.0f / 60);
    EXPECT_EQ(Current(), next) << "the first ending";

    // Entering no state leaves the current one. The story has moved on by now, but the script's
    // machine is separate and is left by hand.
    scriptFsm->SetState(nullptr);
    EXPECT_EQ(single->currentAction(), "anim-empty");
    EXPECT_EQ(loop->currentAction(), "anim-empty");
    // The handler is called directly, past any subscription, and still must not count: the state
    // itself has to know that it has been left.
    state->OnSinglePlayerEvent("impact");  // no longer heard
    EXPECT_EQ(state->counter, 2);
}

TEST_F(ChainStateTest, TheImpactIsHeardFromTheFiguresOwnAnimationEvents) {
    // Raised on the controller instead of calling the handler, which checks that the state's entry
    // has subscribed to the figure.
    single->animationController->OnAnimationEvent.Raise("impact");
    EXPECT_EQ(state->counter, 1);
    loop->animationController->OnAnimationEvent.Raise("impact");  // the loop's own: not counted
    EXPECT_EQ(state->counter, 1);
    // Accepted because the figure's impact above has opened the guard, which the loop's own impact
    // did not touch.
    loop->animationController->OnAnimationEvent.Raise("chainrestart");
    EXPECT_EQ(single->currentAction(), "anim-chainidle");
}

}  // namespace
