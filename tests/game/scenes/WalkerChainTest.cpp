// The walking chain: stepping by fingers held beside it and by pulls on its members, one step
// at a time, bringing in the fourth after five steps either way, the meeting, and a walker
// taken out of the chain in the middle of a step.
#include <gtest/gtest.h>
#include <algorithm>
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/input/PhysicsGrabObject.h"
#include "tests/game/scenes/WalkerFixture.h"

namespace {

TEST_F(WalkerTest, ASideTouchStepsEveryWalkerOnceAMoveAndBothSidesCancel) {
    struct Case {
        const char* name;
        std::vector<int> sides;  // fingers held: -1 left of the chain, +1 right of it
        int steps;               // the chain's steps after three moves' time
    };
    const Case cases[] = {{"right", {1}, 3}, {"left", {-1}, -3}, {"both", {-1, 1}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = chain->stepCount;
        const float ax = walkerA->transform()->position().x;
        for (size_t i = 0; i < c.sides.size(); ++i)
            scripted.TouchDown(static_cast<int>(i), Beside(c.sides[i]));
        // A step is two frames at 12 a second: three moves take under 40 display frames.
        for (int i = 0; i < 120 && std::abs(chain->stepCount - before) < 3; ++i) Frame();
        for (size_t i = 0; i < c.sides.size(); ++i) scripted.TouchUp(static_cast<int>(i));
        ASSERT_TRUE(Until([this] { return Still(); }));
        Frame();
        EXPECT_EQ(chain->stepCount - before, c.steps);
        EXPECT_EQ(walkerA->stepPos, walkerB->stepPos);
        EXPECT_NEAR(walkerA->transform()->position().x - ax, c.steps * kStep, 1e-4f);
        // Back to the start for the next case, without bringing in the fourth.
        chain->stepCount = 0;
        for (game::Walker* w : {walkerA, walkerB}) {
            w->transform()->Translate({-w->stepPos * kStep, 0, 0});
            w->stepPos = 0;
        }
    }
    EXPECT_FALSE(chain->cameraMoved);
}

TEST_F(WalkerTest, MoveWhileAStepPlaysRaisesCantMove) {
    walkerA->Move(1);
    EXPECT_TRUE(walkerA->IsMoving());
    try {
        walkerA->Move(1);
        FAIL() << "no error";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "Can't move");
    }
    EXPECT_EQ(walkerA->stepPos, 1);
    ASSERT_TRUE(Until([this] { return !walkerA->IsMoving(); }));
    walkerA->Move(-1);
    EXPECT_EQ(walkerA->stepPos, 0);
}

TEST_F(WalkerTest, APullOnAMemberStepsTheChainOnlyAboveTheThresholdAndHidesTheSideTouches) {
    // A finger takes the first walker's grip; the grip slides freely for 0.3 units, so a
    // short drag pulls with next to no force and only a longer one steps the chain.
    engine::Rigidbody2D* grip =
        walkerA->transform()->Find("Grip")->gameObject()->GetComponent<engine::Rigidbody2D>();
    const engine::Vec3 at = grip->transform()->position();
    scripted.TouchDown(0, ScreenOf(at));
    Frames(3);
    scripted.MoveTo(0, ScreenOf(at + engine::Vec3{0.15f, 0, 0}));
    Frames(20);
    EXPECT_EQ(chain->stepCount, 0) << "a pull of 20 or less steps nothing";
    EXPECT_EQ(chain->MemberPull(), 0);
    // While the pointer (the first finger) is over a grabbable body, a finger beside the
    // chain does nothing.
    scripted.TouchDown(1, Beside(1));
    Frames(20);
    EXPECT_FALSE(chain->rightTouch);
    EXPECT_EQ(chain->stepCount, 0);
    scripted.TouchUp(1);
    // Dragged 0.8 to the right the grip hits the end of its slide: the chain steps right
    // until its walker has caught up with the finger.
    scripted.MoveTo(0, ScreenOf(at + engine::Vec3{0.8f, 0, 0}));
    ASSERT_TRUE(Until([this] { return chain->stepCount > 0; }, 60));
    ASSERT_TRUE(Until([this] { return Still() && chain->MemberPull() == 0; }));
    Frames(30);
    EXPECT_GE(chain->stepCount, 1);
    EXPECT_LE(chain->stepCount, 4);
    EXPECT_EQ(walkerA->stepPos, chain->stepCount);
}

// A finger held left of the chain while another pulls a member to the right: the two cancel
// and the chain stays. Two fingers pulling two members to the right: one step a move.
TEST_F(WalkerTest, ASideTouchAndAnOpposedPullCancelAndTwoPullsStepOnceAMove) {
    auto gripOf = [](game::Walker* w) { return w->transform()->Find("Grip")->position(); };
    // The side finger comes first: the pointer, over no grabbable body, lets it count. It
    // steps the chain until the pull on the grip has grown; from then on the two cancel.
    scripted.TouchDown(0, Beside(-1));
    const engine::Vec3 a = gripOf(walkerA);
    scripted.TouchDown(1, ScreenOf(a));
    Frames(3);
    scripted.MoveTo(1, ScreenOf(a + engine::Vec3{0.8f, 0, 0}));
    ASSERT_TRUE(Until([this] { return Still() && chain->leftTouch && chain->MemberPull() == 1; }));
    const int held = chain->stepCount;
    Frames(60);
    EXPECT_EQ(chain->MemberPull(), 1) << "the pull is still there";
    EXPECT_TRUE(chain->leftTouch);
    EXPECT_EQ(chain->stepCount, held) << "and the finger beside cancels it";
    scripted.TouchUp(0);
    scripted.TouchUp(1);
    ASSERT_TRUE(Until([this] { return Still(); }));
    Frames(30);

    const engine::Vec3 b = gripOf(walkerB);
    const engine::Vec3 a2 = gripOf(walkerA);
    scripted.TouchDown(0, ScreenOf(a2));
    scripted.TouchDown(1, ScreenOf(b));
    Frames(3);
    scripted.MoveTo(0, ScreenOf(a2 + engine::Vec3{0.8f, 0, 0}));
    scripted.MoveTo(1, ScreenOf(b + engine::Vec3{0.8f, 0, 0}));
    const int before = chain->stepCount;
    int last = before, biggestJump = 0;
    bool bothPulled = false;
    for (int i = 0; i < 120; ++i) {
        Frame();
        bothPulled |= chain->MemberPull() == 2;
        biggestJump = std::max(biggestJump, chain->stepCount - last);
        last = chain->stepCount;
    }
    scripted.TouchUp(0);
    scripted.TouchUp(1);
    ASSERT_TRUE(Until([this] { return Still(); }));
    EXPECT_TRUE(bothPulled) << "both fingers pulled at once";
    EXPECT_GE(chain->stepCount, before + 1);
    EXPECT_EQ(biggestJump, 1) << "one step a move, however many pull";
    EXPECT_EQ(walkerA->stepPos, chain->stepCount);
    EXPECT_EQ(walkerB->stepPos, chain->stepCount);
}

TEST_F(WalkerTest, FiveStepsLeftPanTheCameraAndTheFourthMeetsTheChainHalfASecondLater) {
    const float cameraX = mainCamera->transform()->position().x;
    const engine::Vec3 placed = fourth->transform()->position();
    scripted.TouchDown(0, Beside(-1));
    ASSERT_TRUE(Until([this] { return chain->cameraMoved; })) << chain->stepCount;
    scripted.TouchUp(0);
    EXPECT_EQ(chain->stepCount, -5);
    EXPECT_EQ(chain->fourthStepPos, -5);
    EXPECT_TRUE(chain->atFinalPosition) << "the chain already stands at the fourth";
    EXPECT_EQ(fourth->queueEndAction(), "anim-fourth-idle");
    // Three seconds of pan, five steps to the left.
    Frames(200);
    EXPECT_NEAR(mainCamera->transform()->position().x, cameraX - 5 * kStep, 1e-3f);
    // The meeting: before, impact, after, plugged; then the chain's instance finishes.
    ASSERT_TRUE(Until([this] { return fourth->currentAction() == "anim-fourth-plugged"; }));
    EXPECT_TRUE(chain->physicalObject->activeSelf());
    ASSERT_TRUE(Until([this] { return finished > 0; }, 60));
    EXPECT_EQ(finished, 1);
    // It stands where it was placed, five steps along: its plug-in ended on the spot.
    EXPECT_NEAR(fourth->transform()->position().x, placed.x - 5 * kStep, 1e-3f);
    EXPECT_NEAR(fourth->transform()->position().y, placed.y, 1e-4f);
}

TEST_F(WalkerTest, FiveStepsRightBringTheFourthWalkingAndTheMeetingWaitsForStepZero) {
    const engine::Vec3 placed = fourth->transform()->position();
    scripted.TouchDown(0, Beside(1));
    ASSERT_TRUE(Until([this] { return chain->cameraMoved; }));
    scripted.TouchUp(0);
    EXPECT_EQ(chain->stepCount, 5);
    EXPECT_EQ(chain->fourthStepPos, 0);
    EXPECT_FALSE(chain->atFinalPosition);
    EXPECT_EQ(fourth->queueEndAction(), "anim-fourth-idle");
    Frames(120);
    EXPECT_FALSE(chain->atFinalPosition) << "no meeting away from step 0";
    scripted.TouchDown(0, Beside(-1));
    ASSERT_TRUE(Until([this] { return chain->atFinalPosition; }));
    scripted.TouchUp(0);
    EXPECT_EQ(chain->stepCount, 0);
    ASSERT_TRUE(Until([this] { return finished > 0; }));
    EXPECT_NEAR(fourth->transform()->position().x, placed.x, 1e-3f);
    // No more steps once the fourth is on.
    scripted.TouchDown(0, Beside(1));
    Frames(40);
    EXPECT_EQ(chain->stepCount, 0);
}

TEST_F(WalkerTest, AWalkerTakenOutMidStepLeavesTheRestOfTheChainStepping) {
    scripted.TouchDown(0, Beside(1));
    ASSERT_TRUE(Until([this] { return chain->IsMoving(); }));
    engine::Destroy(walkerB->gameObject());
    Frame();
    ASSERT_TRUE(Until([this] { return chain->stepCount >= 3; }, 120));
    scripted.TouchUp(0);
    ASSERT_TRUE(Until([this] { return Still(); }));
    EXPECT_EQ(walkerA->stepPos, chain->stepCount);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
