// The couple script: the men appear as puppets whose legs start their steps away, the night
// ends the moment both legs stand on their last step, and by day the meeting waits for the
// second puppet to have returned; then the taps on a man and on the couple.
#include <gtest/gtest.h>
#include "engine/core/Transform.h"
#include "tests/game/scenes/CoupleFixture.h"

namespace {

TEST_F(CoupleSceneTest, TheMenHangAsPuppetsWhoseLegsStartTheirStepsAway) {
    for (bool day : {false, true}) {
        SCOPED_TRACE(day ? "day" : "night");
        MakeScene(day);
        ASSERT_TRUE(Until([this] { return LegsOf(left) && LegsOf(right); }, 10));
        EXPECT_EQ(left->currentAction(), "anim-cc-pulledguyL-puppet");
        EXPECT_EQ(LegsOf(left)->currentStep, day ? 2 : 10);
        EXPECT_EQ(game::PuppetLegs::minStepOffset, 15);
        EXPECT_EQ(game::PuppetLegs::maxStepOffset, 0);
        // Placed back by the walk still to come (two frames of 16 pixels), the right one too.
        EXPECT_NEAR(left->transform()->position().x, 0.4f, 1e-4f);
        EXPECT_NEAR(right->transform()->position().x, 1.4f, 1e-4f);
        EXPECT_EQ(pair->currentAction(), "anim-empty");
        EXPECT_EQ(game::MainCamera::isInverted(), day) << "by day the view is turned over";
        engine::Destroy(engine::FindRootObject("Story"));
        runtime.StepFrame(1.0f / 60);
        mainCamera->SetIsInverted(false);
    }
}

TEST_F(CoupleSceneTest, AtNightTheSubSceneEndsAsSoonAsBothLegsStandOnTheirLastStep) {
    MakeScene(false);
    ASSERT_TRUE(Until([this] { return LegsOf(left) && LegsOf(right); }, 10));
    LegsOf(left)->currentStep = 0;
    for (int i = 0; i < 30; ++i) Tick();
    EXPECT_EQ(Current(), "Couple Scene") << "one man standing is not enough";
    LegsOf(right)->currentStep = 0;
    ASSERT_TRUE(Until([this] { return Current() == "Next"; }, 3));
    EXPECT_FALSE(PuppetOf(left) && PuppetOf(left)->finishing) << "no puppet is returned at night";
    EXPECT_EQ(state->finishedCount, 0);
}

TEST_F(CoupleSceneTest, ByDayTheMeetingStartsOnlyAtTheSecondReturnOfAPuppet) {
    MakeScene(true);
    ASSERT_TRUE(Until([this] { return LegsOf(left) && LegsOf(right); }, 10));
    state->OnPuppetReturned();
    Tick();
    EXPECT_EQ(left->currentAction(), "anim-cc-pulledguyL-puppet") << "one return changes nothing";
    EXPECT_EQ(right->currentAction(), "anim-cc-pulledguyR-puppet");
    state->OnPuppetReturned();
    EXPECT_EQ(left->currentAction(), "anim-cc-pulledguyL-meet");
    EXPECT_EQ(right->currentAction(), "anim-cc-pulledguyR-meet");
    EXPECT_EQ(left->queueEndAction(), "anim-cc-meet2-L-idle");
    EXPECT_EQ(right->queueEndAction(), "anim-cc-meet2-R-idle");
}

TEST_F(CoupleSceneTest, ByDayBothStandingPuppetsReturnAndThenTheyMeet) {
    MakeScene(true);
    ASSERT_TRUE(Until([this] { return LegsOf(left) && LegsOf(right); }, 10));
    LegsOf(left)->currentStep = 0;
    LegsOf(right)->currentStep = 0;
    Tick();
    EXPECT_TRUE(PuppetOf(left)->finishing);
    EXPECT_TRUE(PuppetOf(right)->finishing);
    // Half a second of return: still the puppets, and the day does not end.
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(left->currentAction(), "anim-cc-pulledguyL-puppet");
    EXPECT_EQ(Current(), "Couple Scene");
    ASSERT_TRUE(Until([this] { return left->currentAction() == "anim-cc-pulledguyL-meet"; }, 60));
    EXPECT_EQ(state->finishedCount, 2);
    EXPECT_EQ(right->currentAction(), "anim-cc-pulledguyR-meet");
}

TEST_F(CoupleSceneTest, ATapUnplugsTheMeetingPairAndATapOnTheCouplePlugsItBackAndMovesOn) {
    MakeScene(true);
    ASSERT_TRUE(Until([this] { return LegsOf(left) && LegsOf(right); }, 10));
    LegsOf(left)->currentStep = 0;
    LegsOf(right)->currentStep = 0;
    ASSERT_TRUE(Until([this] { return left->currentAction() == "anim-cc-meet2-L-idle"; }, 120));
    // A tap on the right man counts as well.
    const engine::Rect r = right->screenRect();
    scripted.TouchDown(0, {r.x + r.width / 2, r.y + r.height / 2});
    Tick();
    scripted.TouchUp(0);
    EXPECT_TRUE(state->pluggedOut);
    ASSERT_TRUE(Until([this] { return pair->currentAction() == "anim-cc-seperated-idle"; }, 60));
    EXPECT_EQ(left->currentAction(), "anim-empty");
    const engine::Rect c = pair->screenRect();
    scripted.TouchDown(0, {c.x + c.width / 2, c.y + c.height / 2});
    Tick();
    scripted.TouchUp(0);
    ASSERT_TRUE(Until([this] { return scriptFsm->currentState() == arrive; }, 60));
    EXPECT_TRUE(state->finished);
}

}  // namespace
