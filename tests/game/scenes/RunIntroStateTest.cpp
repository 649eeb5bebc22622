// The opening's script: tap-turns and the fourth tap, the view falling behind a runner sent
// forward, the re-entry from the far side onto the view's centre, the lying figure's taps
// and getting up, the second smash opening the door, and the third exit ending the sub-scene
// with a count that survives re-entering the state.
#include <gtest/gtest.h>
#include <cmath>
#include "tests/game/scenes/RunIntroFixture.h"

using game::Direction;

namespace {

// Each round checks three things in order: the tap raises turnCount at once, a second tap during
// the turn leaves it alone, and the runner ends up facing the other way. Only after three such
// rounds does a tap start the run, so the order of the rounds is part of the test.
TEST_F(RunIntroTest, ThreeTapsTurnTheRunnerTapsDuringATurnAreIgnoredAndTheFourthSendsItOff) {
    EXPECT_EQ(active(), runner.character);
    EXPECT_EQ(mainCamera->followTarget.get(), runner.root->transform());
    Direction facing = active()->lookDir();
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        // Taps are sent only once the script waits for one, so a tap that changes nothing is a
        // failure of the turn and not of the timing.
        ASSERT_TRUE(TickUntil([this] { return script->waitForTurn; }));
        Tap();
        EXPECT_EQ(script->turnCount, turn);
        // A turn may still be playing or may already have changed the look direction when Tap
        // returns, so either one proves that the tap was taken. The extra tap below is sent only
        // in the first case, since after a finished turn it could count as a new one.
        EXPECT_TRUE(script->isTurning || active()->lookDir() != facing);
        if (script->isTurning) {
            Tap();  // while the turn plays
            EXPECT_EQ(script->turnCount, turn) << "a tap during a turn counts for nothing";
        }
        ASSERT_TRUE(TickUntil([this] { return !script->isTurning; }));
        EXPECT_NE(active()->lookDir(), facing);
        // Each turn is compared with the one before it and not with the start. From a start to the
        // left, three turns give right, left, right.
        facing = active()->lookDir();
    }
    ASSERT_TRUE(TickUntil([this] { return script->waitForTurn; }));
    Tap();
    EXPECT_FALSE(script->isTurning) << "the fourth tap is no tap-turn";
    EXPECT_EQ(active()->queueEndAction(), "anim-run-loop-run");
    ASSERT_TRUE(TickUntil([this] { return mainCamera->followTarget.get() == nullptr; }))
        << "the lockcamera turn lets the runner go";
    // The loop left turnCount at 3, so 0 can only come from a reset, which serves here as the sign
    // that the runner is gone.
    ASSERT_TRUE(TickUntil([this] { return script->turnCount == 0; })) << "left the screen";
    EXPECT_FALSE(active()->isVisible());
}

TEST_F(RunIntroTest, ASwipeForwardMakesTheViewFallBehindFasterEveryLateTick) {
    ASSERT_TRUE(TickUntil([this] { return script->waitForTurn; }));
    Swipe({-Behind() * 60, 0});
    ASSERT_TRUE(script->moveOffset);
    EXPECT_FALSE(script->waitForTurn);
    // Each late tick moves the offset back by the speed, then raises it by 5.
    float ahead = active()->lookDirVector().x;
    // Offset and speed are read after the swipe, so whatever it has already done to them is the
    // baseline for the first step.
    float before = active()->cameraFollowOffset.x;
    float speed = script->moveSpeed;
    for (int i = 0; i < 3; ++i) {
        game::FrameTickManager::FrameTick();
        // A speed below 20 is taken as 20, and 80 turns it into world units. From a speed of 0 the
        // three steps are 20/80 = 0.25, 25/80 = 0.3125 and 30/80 = 0.375, each against the look
        // direction.
        float expected = std::max(speed, 20.f);
        EXPECT_NEAR(active()->cameraFollowOffset.x - before, -ahead * expected / 80, 1e-4f);
        EXPECT_FLOAT_EQ(script->moveSpeed, expected + 5);
        before = active()->cameraFollowOffset.x;
        speed = script->moveSpeed;
    }
    ASSERT_TRUE(TickUntil([this] { return !active()->isVisible() && !script->moveOffset; }));
    Tick();
    EXPECT_EQ(active()->cameraFollowOffset.x, 0) << "off the screen the lag is over";
    EXPECT_EQ(script->moveSpeed, 0);
}

TEST_F(RunIntroTest, ARunnerThatLeavesComesBackFromTheFarSideStillFacingItsWayAndLiesAtTheCentre) {
    ASSERT_TRUE(TickUntil([this] { return script->waitForTurn; }));
    // The later checks name right and left outright, so they hold only for a runner that starts
    // out facing left.
    ASSERT_EQ(active()->lookDir(), Direction::Left);
    Tap({Behind() * 40, 0});  // behind: it turns and leaves to the right
    // The flag must be seen to rise before it is seen to fall. Without this wait the next one
    // would pass at once, before the runner had gone anywhere.
    ASSERT_TRUE(TickUntil([this] { return script->waitForLeaveSceen; }));
    ASSERT_TRUE(TickUntil([this] { return !script->waitForLeaveSceen; })) << "it left the screen";
    // The view's x is kept before the re-entry, so the side the runner comes from and the place
    // where it lies are measured against the same centre.
    float viewX = mainCamera->transform()->position().x;
    WaitForReentry();
    EXPECT_EQ(active()->lookDir(), Direction::Right) << "it keeps running the way it left";
    EXPECT_LT(runner.root->transform()->position().x, viewX) << "it comes in from the left";
    EXPECT_EQ(script->walkLeaveCount, 1);
    EXPECT_TRUE(scenery->activeSelf());
    EXPECT_LT(scenery->transform()->localScale().x, 0)
        << "the wall mirrored to a runner going right";
    ASSERT_TRUE(TickUntil([this] { return Lying(); }));
    EXPECT_NEAR(runner.root->transform()->position().x, viewX, 1e-4f);
    EXPECT_TRUE(TickUntil([this] {
        return mainCamera->followTarget.get() == runner.root->transform();
    })) << "followed again once it lies";
}

enum class GetUp { EleventhTap, SwipeUp, TapAbove };

class RunIntroGetUpTest : public RunIntroTest, public ::testing::WithParamInterface<GetUp> {};

TEST_P(RunIntroGetUpTest,
       TenTapsOnTheLyingFigureTwitchItThenTheEleventhASwipeUpOrATapAboveGetItUp) {
    LeaveAndSmash();
    if (GetParam() == GetUp::EleventhTap) {
        // Every tap waits until the figure lies again. The count then follows the taps one to one
        // up to 10, and waitForWalk stays false, so none of these ten has got it up.
        for (int tap = 1; tap <= 10; ++tap) {
            ASSERT_TRUE(TickUntil([this] { return Lying(); }));
            Tap();
            EXPECT_EQ(script->stupsCount, tap);
            EXPECT_FALSE(script->waitForWalk);
        }
        ASSERT_TRUE(TickUntil([this] { return Lying(); }));
        Tap();
    } else if (GetParam() == GetUp::SwipeUp) {
        Swipe({0, 60});
    } else {
        Tap({0, 60});
    }
    // For the eleventh tap this shows the count falling from 10 back to 0; for the swipe and the
    // tap above it shows that neither was counted as a twitch.
    EXPECT_EQ(script->stupsCount, 0);
    ASSERT_TRUE(TickUntil([this] { return script->waitForWalk; })) << "it stands";
    EXPECT_EQ(active()->currentAction(), "anim-side");
    Tap({-Behind() * 40, 0});
    EXPECT_FALSE(script->waitForWalk);
    ASSERT_TRUE(TickUntil([this] { return script->waitForTurn; })) << "it runs again";
}

// No name generator is given, so the cases appear as 0, 1 and 2 in the order of this list.
INSTANTIATE_TEST_SUITE_P(Ways, RunIntroGetUpTest,
                         ::testing::Values(GetUp::EleventhTap, GetUp::SwipeUp, GetUp::TapAbove));

TEST_F(RunIntroTest, TheSecondSmashOpensTheDoorAndTheDoorFigureTakesOver) {
    LeaveAndSmash();
    EXPECT_TRUE(closed->activeSelf());
    EXPECT_FALSE(open->activeSelf());
    GetUpAndRun();
    Leave();  // the second smash: watch for the door figure taking over
    engine::Vec3 smashAt;
    // The position is taken anew in each check, so after the wait it holds the runner's place at
    // the check that first saw the door figure active.
    ASSERT_TRUE(TickUntil([this, &smashAt] {
        smashAt = runner.root->transform()->position();
        return active() == door.character;
    }));
    // The look direction is used as a sign. For a smash at the origin with d = 1 the door figure
    // is expected at x = -62/80 = -0.775, y = 156/80 = 1.95 and z = 0.1, looking the opposite way.
    float d = static_cast<float>(runner.character->lookDir());
    engine::Vec3 at = door.root->transform()->position();
    EXPECT_NEAR(at.x, smashAt.x - d * 62 / 80, 0.21f);  // one frame's travel of slack
    EXPECT_NEAR(at.y, smashAt.y + 156.f / 80, 1e-4f);
    EXPECT_NEAR(at.z, smashAt.z + 0.1f, 1e-4f);
    EXPECT_EQ(static_cast<float>(door.character->lookDir()), -d);
    EXPECT_FALSE(closed->activeSelf());
    EXPECT_TRUE(open->activeSelf());
    EXPECT_EQ(mainCamera->followTarget.get(), door.root->transform());
    ASSERT_TRUE(TickUntil([this] { return script->waitForTurn; })) << "the door figure runs";
    EXPECT_EQ(run, storyFsm->currentState()) << "two exits do not end the sub-scene";
}

TEST_F(RunIntroTest, TheThirdExitEndsTheSubSceneAndTheCountOutlivesReenteringTheState) {
    LeaveAndSmash();
    GetUpAndRun();
    // Re-entering the state keeps the count.
    scriptFsm->ClearState();
    scriptFsm->SetState(script);
    EXPECT_EQ(script->walkLeaveCount, 1);
    // This is the second exit only because the count was kept. Had re-entering set it back to 0,
    // the wait for the door figure below would run out.
    Leave();
    ASSERT_TRUE(TickUntil([this] { return active() == door.character; }));
    ASSERT_TRUE(TickUntil([this] { return script->waitForTurn; }));
    Direction leaving = Direction::None;
    Tap({Behind() * 40, 0});
    ASSERT_TRUE(TickUntil([this] { return script->waitForLeaveSceen; }));
    ASSERT_TRUE(TickUntil([this] { return !script->waitForLeaveSceen; })) << "it left the screen";
    // The direction is read between leaving the screen and the re-entry, while the queue still
    // ends in the way the runner left. The same value must then reach lastSceneDirection for the
    // next sub-scene.
    leaving = active()->queueEndLookDir();
    WaitForReentry();
    EXPECT_EQ(game::GameScene::lastSceneDirection, leaving);
    EXPECT_EQ(Current(), "Next") << "the default ending";
}

}  // namespace
