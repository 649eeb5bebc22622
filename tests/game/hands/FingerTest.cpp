// The giant fingers: the dodge force over the tips' distance, when a tip that slid past the
// other sends its finger back, the withdrawal (its path, its colliders off, its return), the
// touch of the tips against a touch of anything else, and the recoil of the left finger only.
#include <cmath>
#include "FingerRig.h"
#include "engine/core/Mathf.h"

using namespace engine;

namespace {

class FingerTest : public handstest::FingerRigTest {
protected:
    // Moves a finger (and its carriage) so that its tip stands at `at`.
    void PlaceTip(Rig& rig, Vec2 at) {
        Vec3 delta = Vec3{at.x, at.y, 0} - rig.tip->transform()->position();
        rig.finger->transform()->Translate(delta);
        rig.carriage->transform()->Translate(delta);
    }
    // Two fingers, started (placed at the screen's edges), then put where the test wants.
    void TwoFingers(Vec2 leftTip, Vec2 rightTip) {
        left = MakeFinger("Left", -6, 0, 1);
        right = MakeFinger("Right", 6, 0, -1);
        Pair(left, right);
        Frame();
        PlaceTip(left, leftTip);
        PlaceTip(right, rightTip);
    }
    Rig left, right;
};

TEST_F(FingerTest, TheDodgeForcePeaksAtTheEndDistanceAndVanishesAtBothEnds) {
    Rig rig = MakeFinger("Finger", 0, 0, 1);
    game::Finger& f = *rig.finger;
    struct Case {
        float distance, expected;
    };
    const Case cases[] = {{3, 0.5238f * 30}, {6.3f, 0}, {9, 0}, {0, 0}, {1.5f, 0.2619f * 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tips " << c.distance << " apart");
        EXPECT_NEAR(f.AvoidForce(c.distance, 1), c.expected, 0.01f);
        EXPECT_NEAR(f.AvoidForce(c.distance, -1), -c.expected, 0.01f) << "the lower one goes down";
    }
    f.endDist = 0;
    f.avoidForceStartDist = 0;
    EXPECT_EQ(f.AvoidForce(1, 1), 0) << "no distances, no force (and no division by 0)";
}

TEST_F(FingerTest, AFingerGoesBackWhenItsTipSlidPastByMoreThanTheHeightOrTheAllowedOverlap) {
    Rig rig = MakeFinger("Finger", 0, 0, 1);
    struct Case {
        float gap, dy;
        bool onTop, goesBack;
    };
    const Case cases[] = {
        {-0.5f, 1, true, false},  {-0.5f, -1, false, false}, {-1.5f, 1, true, true},
        {-1.5f, -1, false, true}, {-11, 20, true, true},      {2, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " dy " << c.dy);
        EXPECT_EQ(rig.finger->ShouldGoBack(c.gap, c.dy, c.onTop), c.goesBack);
    }
}

TEST_F(FingerTest, ALevelTipDodgesUpwardButWithdrawsAlongTheLowerPath) {
    TwoFingers({-3.2f, 0}, {0, 0});
    EXPECT_FALSE(left.finger->isOnTop());
    EXPECT_FALSE(right.finger->isOnTop());
    Steps(1);
    EXPECT_GT(left.carriage->velocity().y, 0.01f) << "level counts as higher: pushed up";
    EXPECT_GT(right.carriage->velocity().y, 0.01f);

    // The left tip slides 1.5 past the right one at the same height: it goes back, low.
    PlaceTip(left, {1.5f, 0});
    PlaceTip(right, {0, 0});
    const float startY = left.finger->transform()->position().y;
    Steps(2);
    ASSERT_TRUE(left.finger->isMovingBack);
    EXPECT_TRUE(right.finger->isMovingBack) << "each tip has passed the other";
    float lowest = startY;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        lowest = std::min(lowest, left.finger->transform()->position().y);
    }
    EXPECT_LT(lowest, startY - 0.5f) << "along the curve that dips down";
}

TEST_F(FingerTest, AWithdrawingFingerCannotTouchAndComesBackWithItsMotorAndColliders) {
    TwoFingers({1.5f, 0}, {0, 0});
    auto* leftSlider = left.finger->horizontalSlider.get();
    Steps(2);
    ASSERT_TRUE(left.finger->isMovingBack);
    EXPECT_FALSE(leftSlider->useMotor());
    EXPECT_FALSE(left.tip->GetComponent<CircleCollider2D>()->enabled()) << "the tip goes through";
    // The other tip is brought right onto the withdrawing one: nothing touches.
    PlaceTip(right, left.tip->transform()->position().xy());
    Steps(5);
    EXPECT_FALSE(controller->collided);
    EXPECT_FALSE(right.finger->collided);

    Seconds(game::Finger::kMoveBackSeconds);
    EXPECT_LT(left.tip->transform()->position().x, -6.5f) << "back where it started";
    EXPECT_TRUE(left.finger->isMovingBack) << "and waits there";
    Seconds(game::Finger::kPauseAfterMoveBack + 0.1f);
    EXPECT_FALSE(left.finger->isMovingBack);
    EXPECT_FLOAT_EQ(left.finger->movingBackLerp, 1);
    EXPECT_TRUE(leftSlider->useMotor()) << "it comes again";
    EXPECT_TRUE(left.tip->GetComponent<CircleCollider2D>()->enabled());
}

TEST_F(FingerTest, TheTipsTouchingStopsBothAndOnlyTheLeftFingerRecoils) {
    TwoFingers({-0.45f, 0}, {0.45f, 0});
    Steps(5);
    ASSERT_TRUE(controller->collided);
    EXPECT_TRUE(left.finger->collided);
    EXPECT_TRUE(right.finger->collided);
    EXPECT_FALSE(left.finger->horizontalSlider->useMotor());
    EXPECT_FALSE(right.finger->horizontalSlider->useMotor());
    const float rightX = right.tip->transform()->position().x;
    Seconds(0.5f);
    EXPECT_LT(left.body->velocity().x, -0.2f) << "the left finger is shoved back";
    EXPECT_NEAR(right.tip->transform()->position().x, rightX, 0.3f)
        << "the right one only stops";
    EXPECT_FALSE(left.finger->isMovingBack) << "a touched finger never withdraws";
}

TEST_F(FingerTest, ATipAgainstTheOtherFingersBodyIsNoTouch) {
    TwoFingers({-4, 0}, {4, 0});
    // A loose box (not a tip) lands on the left tip.
    Rigidbody2D* box = Box("Knuckle-like", {-3.4f, 0}, {0.6f, 0.6f});
    box->SetVelocity({-2, 0});
    Steps(5);
    EXPECT_FALSE(controller->collided);
    EXPECT_FALSE(left.finger->collided);
}

}  // namespace
