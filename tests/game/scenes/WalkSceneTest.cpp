// The walk after the change on the baked figure: the kicks that keep a pin resting at an
// edge in play, the cut after both pins left the view to one side twice (the view moving a
// screen the first time), the end at once when they left to opposite sides, and taps on the
// idle woman.
#include "tests/game/scenes/ChangeFixture.h"

namespace {

using game::Direction;
using State = game::WalkSceneState::State;

class WalkSceneTest : public ChangeTest {
protected:
    // The walk entered with both pins out; each pin floats where it is put (no gravity), so
    // a test places it anywhere and it stays there until something pushes it.
    void EnterWalk() {
        mainCamera->SetFollowTarget(nullptr);
        mainCamera->transform()->SetPosition({0, 0, -10});
        walk->lastDroppedPin = nullptr;
        person->SetIsFemale(true);
        for (game::Pin* p : {pin1, pin2}) {
            p->physicObj->SetGravityScale(0);
            p->transform()->SetPosition({p->transform()->position().x, 2, 0});  // off the floor
        }
        Enter(walk);
    }
    void Place(game::Pin* p, float viewportX, float y = 1) {
        engine::Rigidbody2D* b = p->physicObj.get();
        b->SetPosition({WorldXAt(viewportX), y});
        b->SetVelocity({0, 0});
        b->SetAngularVelocity(0);
    }
};

TEST_F(WalkSceneTest, APinRestingAtAnEdgeGetsOneKickBackInAndOneJustOutsideFurtherOut) {
    struct Case {
        float viewportX;
        int side;  // -1 thrown left, +1 right, 0 never kicked
    };
    for (Case c : {Case{0.97f, -1}, Case{1.1f, 1}, Case{-0.1f, -1}, Case{0.02f, 1}, Case{0.5f, 0}}) {
        SCOPED_TRACE(c.viewportX);
        EnterWalk();
        Place(pin2, 0.5f, 3);  // in view, in the air: it never lands and keeps the scene going
        Place(pin1, c.viewportX);
        walk->OnPinDropped(pin1);
        pin1->lastForceTime = engine::Time::time();
        float kickedAfter = -1;
        for (float t = 0; t < 1.6f && kickedAfter < 0; t += kFrame) {
            runtime.StepFrame(kFrame);
            if (pin1->physicObj->velocity().magnitude() > 0.5f) kickedAfter = t;
        }
        if (c.side == 0) {
            EXPECT_LT(kickedAfter, 0) << "no kick in the middle of the view";
            EXPECT_GT(pin1->lastForceTime, 0.8f) << "the time is taken all the same";
            continue;
        }
        ASSERT_GE(kickedAfter, 0.8f - kFrame) << "only after 0.8 s at rest";
        engine::Vec2 v = pin1->physicObj->velocity();
        EXPECT_EQ(v.x > 0 ? 1 : -1, c.side);
        EXPECT_GT(v.y, 0) << "and up";
        Wait(0.5f);
        EXPECT_NEAR(pin1->lastForceTime, engine::Time::time() - 0.5f, 0.6f) << "once";
    }
}

TEST_F(WalkSceneTest, PinsOutOfViewOnOppositeSidesEndTheSceneAtOnce) {
    EnterWalk();
    Place(pin1, -0.5f);
    Place(pin2, 1.5f);
    runtime.StepFrame(kFrame);
    EXPECT_THAT(endings, ::testing::IsEmpty()) << "nothing before a pin was dropped";
    walk->OnPinDropped(pin2);
    runtime.StepFrame(kFrame);
    EXPECT_THAT(endings, ::testing::ElementsAre("shitfinished"));
    EXPECT_EQ(machine->currentState(), talk);
    EXPECT_FALSE(pin1->gameObject()->activeSelf()) << "the pins go with the walk";
}

TEST_F(WalkSceneTest, TheFirstThrowToOneSideMovesTheViewTheSecondSendsHerOffAndTheCutFollows) {
    EnterWalk();
    const engine::Vec3 cam0 = mainCamera->transform()->position();
    Place(pin1, 1.4f);
    Place(pin2, 1.6f);
    walk->OnPinDropped(pin1);
    runtime.StepFrame(kFrame);
    EXPECT_EQ(walk->cutCount, 1);
    EXPECT_NEAR(mainCamera->transform()->position().x - cam0.x, mainCamera->worldSize().x, 1e-3f);
    EXPECT_TRUE(game::MainCamera::isInverted());
    EXPECT_EQ(walk->state, State::FollowPin) << "no walking off the first time";

    // Out to the right of the new view as well: she walks off to the right.
    Place(pin1, 1.4f);
    Place(pin2, 1.6f);
    runtime.StepFrame(kFrame);
    EXPECT_NE(walk->state, State::FollowPin);
    EXPECT_EQ(walk->delayedCutDirection, Direction::Right);
    // The view moved away from her, so she is out of it already: the cut is under way.
    ASSERT_TRUE(WaitFor([&] { return walk->state == State::DelayedCutInitiated; }, 25))
        << "she never left the view";
    EXPECT_FALSE(person->isVisible());
    EXPECT_FALSE(pinsOnGround->activeSelf());
    Wait(1.2f - 2 * kFrame);
    EXPECT_FALSE(pinsOnGround->activeSelf()) << "the cut waits 1.2 s";
    ASSERT_TRUE(WaitFor([&] { return pinsOnGround->activeSelf(); }, 4 * kFrame));

    // The cut: the view where she will stop, the pins lying there, mirrored for her facing.
    const engine::Vec3 spot = pinsOnGround->transform()->position();
    EXPECT_NEAR(mainCamera->transform()->position().x, spot.x, 1e-3f);
    EXPECT_FALSE(game::MainCamera::isInverted()) << "the cut flips the view back";
    EXPECT_FALSE(pin1->gameObject()->activeSelf());
    EXPECT_EQ(pinsOnGround->transform()->localScale().x, -1) << "she arrives facing right";
    EXPECT_GT(spot.x, person->transform()->position().x);
    ASSERT_TRUE(WaitFor([&] { return !endings.empty(); }, 15));
    EXPECT_THAT(endings, ::testing::ElementsAre("shitfinished"));
    EXPECT_EQ(machine->currentState(), talk);
    EXPECT_FALSE(person->isFemale()) << "the pins are back on";
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), ::testing::IsEmpty());
}

TEST_F(WalkSceneTest, BeforeAnyDropSheOnlyTwitchesWhenTapped) {
    EnterWalk();
    ASSERT_TRUE(WaitFor([&] {
        return person->currentAction() == "anim-sexchange-idle" && !person->IsBusy();
    }, 5));
    const float x = person->transform()->position().x;
    finger.TouchDown(0, ScreenCentreOf(person));
    runtime.StepFrame(kFrame);
    finger.TouchUp(0);
    runtime.StepFrames(2, kFrame);
    EXPECT_THAT(person->currentAction(), ::testing::StartsWith("anim-sexchange-idle-feedback"))
        << "a twitch, then the pose again";
    EXPECT_EQ(person->queueEndAction(), "anim-sexchange-idle");
    Wait(3);
    EXPECT_NEAR(person->transform()->position().x, x, 1e-3f) << "no walking before a drop";
}

}  // namespace
