// The title script: it shows the title and hides the hint at once, and the first press from
// the frame of the call on (mouse or touch) raises onFinish once; earlier presses, moves and
// lifts do nothing.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/SceneTestSupport.h"
#include "game/scenes/TitleState.h"

using namespace engine;

namespace {

class TitleStateTest : public scenetest::SceneTest {
protected:
    TitleStateTest() {
        auto* root = GameObject::Create("Title");
        titleObject = GameObject::Create("Picture", root->transform());
        textObject = GameObject::Create("Hint", root->transform());
        // The picture starts hidden and the hint starts visible, the reverse of what StartSequence
        // must leave behind, so the checks cannot pass by accident.
        titleObject->SetActive(false);
        title = titleObject->AddComponent<ui::Image>();
        text = textObject->AddComponent<ui::Text>();
        script = root->AddComponent<game::TitleState>();
        script->title = title;
        script->triggerText = text;
        script->onFinish.AddListener([this] { ++finished; });
    }

    GameObject* titleObject = nullptr;
    GameObject* textObject = nullptr;
    ui::Image* title = nullptr;
    ui::Text* text = nullptr;
    game::TitleState* script = nullptr;
    ScriptedInput scripted;
    int finished = 0;
};

TEST_F(TitleStateTest, ShowsTheTitleAndFinishesOnTheFirstPressOnly) {
    scripted.MouseDown();
    runtime.StepFrame();  // a press before the call does not count
    // The release gets a frame of its own, so the early press is no longer part of the current
    // input when StartSequence is called.
    scripted.MouseUp();
    runtime.StepFrame();

    script->StartSequence();
    EXPECT_TRUE(titleObject->activeSelf());
    EXPECT_FALSE(textObject->activeSelf());
    for (int i = 0; i < 3; ++i) runtime.StepFrame();
    scripted.MouseMove({40, 40});
    runtime.StepFrame();
    EXPECT_EQ(finished, 0) << "no press yet";

    scripted.MouseDown();
    runtime.StepFrame();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(script->isWaiting());
    // The button has to come up before it can go down again; only then is the next MouseDown a new
    // press that could wrongly finish a second time.
    scripted.MouseUp();
    runtime.StepFrame();
    scripted.MouseDown();
    runtime.StepFrame();
    EXPECT_EQ(finished, 1) << "later presses belong to whatever comes next";
}

TEST_F(TitleStateTest, APressInTheFrameOfTheCallCountsAndSoDoesATouch) {
    struct Case {
        const char* what;
        bool touch;
    };
    for (Case c : {Case{"mouse", false}, Case{"touch", true}}) {
        SCOPED_TRACE(c.what);
        // Both cases share one script and one counter, so the second round also shows that the
        // sequence can be started again after it has finished.
        finished = 0;
        if (c.touch)
            scripted.TouchDown(3, {100, 100});
        else
            scripted.MouseDown();
        runtime.StepFrame();  // the press is in this frame's input now
        script->StartSequence();
        // No frame runs between the call and this check, so StartSequence itself must look at the
        // current input rather than wait for the next update.
        EXPECT_EQ(finished, 1);
        if (c.touch)
            scripted.TouchUp(3);
        else
            scripted.MouseUp();
        // This frame takes in the release, so the next case does not begin with the old press.
        runtime.StepFrame();
    }
}

TEST_F(TitleStateTest, CalledTwiceItStillFinishesOnceAndWithoutItsPartsItStillWaits) {
    script->title = nullptr;
    script->triggerText = nullptr;
    script->StartSequence();
    // Two independent waits would each answer the press below and bring the count to 2; a count of
    // 1 shows that the second call adds none.
    script->StartSequence();
    runtime.StepFrame();
    EXPECT_TRUE(script->isWaiting());
    scripted.MouseDown();
    runtime.StepFrame();
    EXPECT_EQ(finished, 1);
}

}  // namespace
