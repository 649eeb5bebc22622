// The fingers sub-scene played headless: the two giant fingers creep in from the edges and
// touch without any input, and the sub-scene ends; pushed apart by the player, the finger
// that slid past withdraws and comes again; held by the player, a finger is still touched.
#include "HandsFixture.h"
#include "game/camera/MainCamera.h"
#include "game/puppets/Finger.h"
#include "game/puppets/FingerController.h"

using namespace engine;
using playtest::kFrame;
using ::testing::IsEmpty;

namespace {

class FingersPlayTest : public playtest::HandsPlayTest {
protected:
    FingersPlayTest() {
        Enter("Fingers");
        left = PropComponent<game::Finger>("Fingers/Hands/Left Finger");
        right = PropComponent<game::Finger>("Fingers/Hands/Right Finger");
        controller = PropComponent<game::FingerController>("Fingers/Hands");
    }
    Vec2 Tip(game::Finger* f) const { return f->tip->transform()->position().xy(); }
    game::Finger *left = nullptr, *right = nullptr;
    game::FingerController* controller = nullptr;
};

TEST_F(FingersPlayTest, TheFingersCreepTogetherAndTheTouchOfTheTipsEndsTheSubScene) {
    ASSERT_TRUE(left && right && controller);
    runtime.StepFrame(kFrame);  // placed before their first frame, then creeping at 1.2 a second
    const float W = Camera::main()->orthographicSize * Camera::main()->aspect();
    EXPECT_NEAR(Tip(left).x, -(W - 1.5f), 0.3f) << "the left tip shows just inside the edge";
    EXPECT_NEAR(Tip(right).x, W - 1.5f, 0.3f);
    Wait(1);
    Image start = Shoot("fingers-start");
    EXPECT_GT(InkIn(start, Tip(left), {1.2f, 1.2f}), 40) << "the left fingertip";
    // Far apart the tips do not dodge, and level with the middle of the view nothing corrects
    // them: the fingers stay at the height they were placed at.
    const float middle = In("Fingers", {0, 0}).y;
    EXPECT_NEAR(Prop("Fingers/Left Carriage")->position().y, middle, 0.05f);
    EXPECT_NEAR(Prop("Fingers/Right Carriage")->position().y, middle, 0.05f);

    ASSERT_TRUE(WaitFor([&] { return controller->collided; }, 12)) << "the tips meet unaided";
    Image touch = Shoot("fingertips-touching");
    const Vec2 between = (Tip(left) + Tip(right)) * 0.5f;
    EXPECT_LT((Tip(left) - Tip(right)).magnitude(), 1.6f);
    EXPECT_GT(InkIn(touch, between, {2.5f, 1.6f}), 150) << "both tips together in the middle";
    EXPECT_TRUE(WaitFor([&] { return !entered.empty() && entered.back() != "Fingers"; }, 4));
    EXPECT_EQ(endings.back(), "");
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(FingersPlayTest, PushedToMissTheFingersWithdrawAndComeAgain) {
    ASSERT_TRUE(left && right);
    // Hold the right finger high while the two come close: the tips slide past each other.
    ASSERT_TRUE(WaitFor([&] { return Tip(right).x - Tip(left).x < 6; }, 8));
    const Vec2 grip = Tip(right) + Vec2{2.5f, 0};
    Drag({grip, grip + Vec2{0, 2.2f}}, 6, 0, false);
    ASSERT_TRUE(WaitFor([&] { return left->isMovingBack || right->isMovingBack; }, 8))
        << "a tip slid past the other";
    finger.TouchUp(0);
    EXPECT_FALSE(controller->collided);
    Wait(1.5f);
    Shoot("fingers-withdrawing");
    ASSERT_TRUE(WaitFor([&] { return !left->isMovingBack && !right->isMovingBack; }, 6));
    EXPECT_TRUE(WaitFor([&] { return controller->collided; }, 14)) << "they come again and touch";
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(FingersPlayTest, TheTipsTouchWhileThePlayerHoldsOneFinger) {
    ASSERT_TRUE(left && right && controller);
    // A finger on the right finger's base, held still: the left one comes to it.
    Wait(0.5f);
    const Vec2 base = Tip(right) + Vec2{3, 0};
    finger.TouchDown(0, Screen(base));
    ASSERT_TRUE(WaitFor([&] { return controller->collided; }, 14)) << "the touch counts";
    EXPECT_TRUE(left->collided && right->collided);
    EXPECT_GT(Tip(right).x, 0.5f) << "the held finger stayed back; the left one came to it";
    finger.TouchUp(0);
    EXPECT_TRUE(WaitFor([&] { return entered.back() != "Fingers"; }, 4));
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
