// The light switch's script on a story of stand-in sub-scenes, before the finger is out:
// presses only switch the light, the marked last press shows the end canvas and hides the
// pause button, and nothing counts or ends. (The whole sub-scene, finger and "endtitle"
// included, is played in tests/play/LightSwitchTest.cpp.)
#include <gmock/gmock.h>
#include "engine/core/GameObject.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/ObjectFSM.h"
#include "game/scenes/HandSchalterState.h"
#include "game/scenes/SceneTestSupport.h"

using namespace engine;

namespace {

class HandSchalterStateTest : public scenetest::SceneTest {
protected:
    HandSchalterStateTest() {
        MakeStory({"Light Switch", "The End"});
        game::SceneEnd e;
        e.name = "endtitle";
        e.toState = scenes[1];
        scenes[0]->endings = {e};
        GameObject* script = GameObject::Create("Script", scenes[0]->transform());
        script->SetActive(false);
        auto* machine = script->AddComponent<game::ObjectFSM>();
        state = GameObject::Create("Hand Switch", script->transform())
                    ->AddComponent<game::HandSchalterState>();
        state->hand = GameObject::Create("Hand", scenes[0]->transform())
                          ->AddComponent<game::InteractiveObject>();
        state->finger = GameObject::Create("Finger", scenes[0]->transform())
                            ->AddComponent<game::InteractiveObject>();
        canvas = GameObject::Create("End Canvas", scenes[0]->transform());
        canvas->SetActive(false);
        state->canvas = canvas;
        machine->startState = state;
        script->SetActive(true);
        fsm->SetState(scenes[0]);
        runtime.StepFrame();
    }
    game::HandSchalterState* state = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(HandSchalterStateTest, PressesBeforeTheFingerIsOutOnlySwitchAndTheLastShowsTheEnd) {
    ASSERT_TRUE(state->buttonOn) << "on after the entry";
    struct Press {
        bool markedLast;
        bool buttonOn;
        bool canvasShown;
    };
    for (const Press& p : {Press{false, false, false}, Press{false, true, false},
                           Press{true, false, true}, Press{true, true, true}}) {
        state->classInfo().FindMethod("SetEnd")->invoke(*state, p.markedLast);
        state->OnPressButton();
        EXPECT_EQ(state->buttonOn, p.buttonOn);
        EXPECT_EQ(canvas->activeSelf(), p.canvasShown);
        EXPECT_EQ(scenes[0]->showPauseButton(), !p.canvasShown);
    }
    EXPECT_EQ(state->count, 0) << "no press counts without the finger";
    EXPECT_EQ(Current(), "Light Switch");

    state->EnterHand();
    state->EnterHand();
    EXPECT_TRUE(state->handEntered) << "once";
}

}  // namespace
