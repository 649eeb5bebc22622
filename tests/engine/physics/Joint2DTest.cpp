// Joints: the signs of hinge angles and slider translations, limits and their states,
// motors, reference angles captured on connection, reaction forces, connecting to another
// body at run time, breaking, and the distance-type joints.
#include <gtest/gtest.h>
#include <cmath>
#include "PhysicsFixture.h"
#include "engine/core/Error.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "engine/physics/SpringJoint2D.h"

using namespace engine;

namespace {

// KinematicPair serves the tests that never step the world. The solver does not move kinematic
// bodies, so the angles read there come straight from the rotations the test has set.
class Joint2DTest : public PhysicsTest {
protected:
    // Two kinematic boxes side by side, the hinge on the first at the point between them.
    HingeJoint2D* KinematicPair(Rigidbody2D** own, Rigidbody2D** other) {
        *own = BoxBody("own", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
        *other = BoxBody("other", {1, 0}, {1, 1}, RigidbodyType2D::Kinematic);
        // The boxes are 1 wide with centres at x = 0 and x = 1, so they meet at x = 0.5, which is
        // the anchor in the first box's own space.
        auto* hinge = (*own)->gameObject()->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({0.5f, 0});
        // Connecting comes last, while both rotations are still 0. That makes the reference angle
        // 0, so whatever a test turns afterwards shows up in full in the joint angle.
        hinge->SetConnectedBody(*other);
        return hinge;
    }
};

// The angle is the connected body's rotation minus the own body's, less the reference angle, which
// is 0 for this pair. Turning only the own body by 30 gives 0 - 30 = -30. The last case checks
// that the result is not wrapped: 400 stays 400 and does not become 40.
TEST_F(Joint2DTest, AHingeAngleIsTheConnectedBodysRotationRelativeToTheBody) {
    struct Case {
        const char* what;
        float ownTurn, otherTurn, angle;
    };
    const Case cases[] = {
        {"connected body turned counter-clockwise", 0, 30, 30},
        {"own body turned counter-clockwise", 30, 0, -30},
        {"both turned alike", 40, 40, 0},
        {"whole turns count", 0, 400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody2D *own, *other;
        HingeJoint2D* hinge = KinematicPair(&own, &other);
        own->SetRotation(c.ownTurn);
        other->SetRotation(c.otherTurn);
        EXPECT_NEAR(hinge->jointAngle(), c.angle, 1e-3f);
        // Both bodies go at once, so the next case starts with an unturned pair and captures its
        // own reference angle.
        DestroyImmediate(own->gameObject());
        DestroyImmediate(other->gameObject());
    }
}

// Connecting stores the connected body's rotation minus the own body's, and the joint angle is
// measured from there. The order of turning and connecting therefore decides what an angle of zero
// means.
TEST_F(Joint2DTest, ConnectingCapturesTheReferenceAngleFromTheCurrentRotations) {
    Rigidbody2D* own = BoxBody("own", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    Rigidbody2D* other = BoxBody("other", {1, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    other->SetRotation(20);
    auto* hinge = own->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(other);
    // 20 - 0 is stored as the reference, so the pose at connection reads as 20 - 0 - 20 = 0.
    EXPECT_NEAR(hinge->referenceAngle(), 20, 1e-3f);
    EXPECT_NEAR(hinge->jointAngle(), 0, 1e-3f);
    // Disconnect, line the bodies up, connect again: zero is now the pose with equal rotations.
    hinge->SetConnectedBody(nullptr);
    EXPECT_NEAR(hinge->referenceAngle(), 0, 1e-3f);  // the world's rotation minus the body's
    other->SetRotation(0);
    // Both bodies stand at 0 now, so the reference becomes 0. The turn to 20 that follows happens
    // after the connection and must move the joint angle, not the reference.
    hinge->SetConnectedBody(other);
    other->SetRotation(20);
    EXPECT_NEAR(hinge->referenceAngle(), 0, 1e-3f);
    EXPECT_NEAR(hinge->jointAngle(), 20, 1e-3f);
}

TEST_F(Joint2DTest, HingeLimitsHoldAndReportTheirStateAndAMotorRaisesTheAngle) {
    Rigidbody2D* pivot = BoxBody("pivot", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    Rigidbody2D* arm = BoxBody("arm", {1, 0}, {1, 0.2f});
    auto* hinge = pivot->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(arm);  // the anchor is the pivot's origin
    hinge->SetLimits({-30, 10});
    hinge->SetUseLimits(true);
    // Three seconds at 0.02 a step, enough for the arm to fall and come to rest against the limit.
    Steps(150);
    // Gravity swings the arm clockwise: the angle falls to the lower limit.
    EXPECT_NEAR(hinge->jointAngle(), -30, 0.5f);
    EXPECT_EQ(hinge->limitState(), JointLimitState2D::LowerLimit);
    EXPECT_GT(hinge->GetReactionTorque(kStep), 0);  // the limit turns it back up

    hinge->SetMotor({90, 1000});
    EXPECT_FALSE(hinge->useMotor());  // the settings alone do not switch it on
    hinge->SetUseMotor(true);
    // The speed has to be read while the arm is between its limits. 10 steps at 90 degrees a
    // second turn it about 18 degrees, from -30 to about -12, still short of the upper limit of
    // 10.
    Steps(10);
    EXPECT_NEAR(hinge->jointSpeed(), 90, 1);
    // Another 0.8 seconds would be worth 72 degrees, so the arm surely arrives at 10. The motor
    // stays on and keeps it pressed there against gravity.
    Steps(40);
    EXPECT_NEAR(hinge->jointAngle(), 10, 0.5f);
    EXPECT_EQ(hinge->limitState(), JointLimitState2D::UpperLimit);

    // The motor is switched off first, so that the limit alone brings the arm from 10 down to 5.
    // With both limits the same, the state is EqualLimits and neither the lower nor the upper one.
    hinge->SetUseMotor(false);
    hinge->SetLimits({5, 5});
    Steps(20);
    EXPECT_EQ(hinge->limitState(), JointLimitState2D::EqualLimits);
    EXPECT_NEAR(hinge->jointAngle(), 5, 0.5f);
    hinge->SetUseLimits(false);
    EXPECT_EQ(hinge->limitState(), JointLimitState2D::Inactive);
}

// Translation is counted from the pose at connection, not from the distance between the bodies:
// the carriage starts 2 ahead of the base and still reads 0. A world position is therefore 2 plus
// the translation.
TEST_F(Joint2DTest, ASliderTranslationIsHowFarTheConnectedBodyIsAheadAlongTheAxis) {
    Rigidbody2D* base = BoxBody("base", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    Rigidbody2D* carriage = BoxBody("carriage", {2, 0}, {0.5f, 0.5f});
    carriage->SetGravityScale(0);
    auto* slider = base->gameObject()->AddComponent<SliderJoint2D>();
    slider->SetAngle(0);
    slider->SetConnectedBody(carriage);
    EXPECT_NEAR(slider->jointTranslation(), 0, 1e-5f);
    carriage->SetVelocity({1, 0});
    // 25 steps of 0.02 seconds at 1 unit a second make the expected 0.5.
    Steps(25);
    EXPECT_NEAR(slider->jointTranslation(), 0.5f, 1e-3f);

    slider->SetLimits({-0.5f, 1});
    slider->SetUseLimits(true);
    slider->SetMotor({2, 1000});
    slider->SetUseMotor(true);
    // The motor could cover 2 units in this second but only 0.5 is left before the limit, so the
    // carriage ends up pressed against it.
    Steps(50);
    EXPECT_NEAR(slider->jointTranslation(), 1, 0.01f);
    EXPECT_EQ(slider->limitState(), JointLimitState2D::UpperLimit);
    slider->SetMotor({-2, 1000});
    // The way back from 1 to -0.5 is 1.5 units, again less than the 2 the motor could travel in
    // the time. In the world the carriage then stands at 2 - 0.5 = 1.5.
    Steps(50);
    EXPECT_NEAR(slider->jointTranslation(), -0.5f, 0.01f);
    EXPECT_EQ(slider->limitState(), JointLimitState2D::LowerLimit);
    EXPECT_NEAR(carriage->position().x, 1.5f, 0.01f);
    EXPECT_NEAR(carriage->position().y, 0, 1e-3f);
    slider->SetLimits({0.2f, 0.2f});
    Steps(20);
    EXPECT_EQ(slider->limitState(), JointLimitState2D::EqualLimits);
}

// The slider's angle is given in its own body's space. If it is never set, connecting works it out
// from the direction to the connected body.
TEST_F(Joint2DTest, ASlidersAxisTurnsWithItsBodyOrPointsAtTheConnectedBody) {
    Rigidbody2D* base = BoxBody("base", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    base->transform()->SetLocalRotation(90);
    Rigidbody2D* carriage = BoxBody("carriage", {0, 1}, {0.5f, 0.5f});
    carriage->SetGravityScale(0);
    auto* slider = base->gameObject()->AddComponent<SliderJoint2D>();
    slider->SetAngle(0);  // the base's x axis: world up
    slider->SetConnectedBody(carriage);
    // Only the upward half of this velocity lies along the axis. The sideways half must be taken
    // away by the joint, so x stays 0 while y gains about 0.5 in 25 steps.
    carriage->SetVelocity({1, 1});
    Steps(25);
    EXPECT_NEAR(carriage->position().x, 0, 1e-3f);
    EXPECT_NEAR(slider->jointTranslation(), carriage->position().y - 1, 1e-3f);
    EXPECT_GT(slider->jointTranslation(), 0.4f);

    Rigidbody2D* other = BoxBody("other", {3, 3}, {0.5f, 0.5f});
    // This slider gets no SetAngle call, and its body is added after it but before connecting. The
    // line from (0, 0) to (3, 3) gives 45 degrees.
    auto* automatic = Object("auto", {0, 0})->AddComponent<SliderJoint2D>();
    Body(automatic->gameObject(), RigidbodyType2D::Static);
    automatic->SetConnectedBody(other);
    EXPECT_NEAR(automatic->angle(), 45, 1e-3f);
}

TEST_F(Joint2DTest, TheReactionForceGrowsWithTheLoadAndIsScaledByTheTimeStep) {
    // The x position depends on the mass, 2 for the light weight and 6 for the heavy one, so the
    // two boxes do not touch and each hinge carries its own load alone.
    auto hang = [&](float mass) {
        Rigidbody2D* rb = BoxBody("weight", {mass * 2, -1}, {0.5f, 0.5f});
        rb->SetMass(mass);
        auto* hinge = rb->gameObject()->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({0, 1});  // hangs from the world, 1 above its centre
        return hinge;
    };
    HingeJoint2D* light = hang(1);
    HingeJoint2D* heavy = hang(3);
    Steps(10);
    // The force the world feels: the weight pulling it down.
    EXPECT_NEAR(light->GetReactionForce(kStep).y, -9.81f, 0.05f);
    // Three times the mass gives three times the force, 3 × 9.81 = 29.43, and the tolerance is
    // widened in the same proportion.
    EXPECT_NEAR(heavy->GetReactionForce(kStep).y, -29.43f, 0.15f);
    EXPECT_NEAR(light->GetReactionForce(kStep).x, 0, 1e-3f);
    // For a longer time step the same impulse is a smaller force.
    EXPECT_NEAR(light->GetReactionForce(0.1f).y, -9.81f * kStep / 0.1f, 0.02f);
    // The force is an impulse divided by the time step, so a step of zero has no answer and is
    // refused with an Error.
    EXPECT_THROW(light->GetReactionForce(0), Error);
}

// Box2D fills a distance joint's direction only when a step solves it: before that the
// reaction is none, never a value read from unset memory (a not-a-number at times).
TEST_F(Joint2DTest, AJointReportsNoReactionUntilAStepHasSolvedIt) {
    Rigidbody2D* weight = BoxBody("weight", {0, -1}, {0.2f, 0.2f});
    auto* rope = weight->gameObject()->AddComponent<DistanceJoint2D>();
    rope->SetConnectedAnchor({0, 0});
    // The weight already hangs exactly 1 below the anchor, so the joint is at its length from the
    // start and the first solved step has a load to report.
    rope->SetDistance(1);
    // Compared exactly, because an unsolved joint must report a plain zero and not a small
    // computed value.
    EXPECT_EQ(rope->GetReactionForce(kStep), (Vec2{0, 0}));
    EXPECT_EQ(rope->GetReactionTorque(kStep), 0);
    Steps(10);
    Vec2 f = rope->GetReactionForce(kStep);
    EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y));
    EXPECT_GT(f.magnitude(), 1) << "it holds the weight up once solved";
    rope->SetDistance(1.5f);  // rebuilt: unsolved again until the next step
    EXPECT_EQ(rope->GetReactionForce(kStep), (Vec2{0, 0}));
}

// The hinge must let go of the first body entirely. The first is sent away while the second moves
// slowly, so a weight still tied to the first would end up far from x = 6.
TEST_F(Joint2DTest, TheConnectedBodyCanBeChangedAtRunTime) {
    Rigidbody2D* first = BoxBody("first", {0, 1}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic);
    Rigidbody2D* second = BoxBody("second", {5, 1}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic);
    Rigidbody2D* weight = BoxBody("weight", {0, 0}, {0.5f, 0.5f});
    weight->SetDrag(5);  // settles instead of swinging
    auto* hinge = weight->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 1});
    hinge->SetConnectedBody(first);
    Steps(10);
    EXPECT_NEAR(weight->position().y, 0, 0.01f);

    // The weight is put under the second body before connecting. Its anchor, 1 above its centre,
    // then falls on (5, 1), the second body's origin, and the new joint has no gap to pull shut.
    weight->transform()->SetPosition({5, 0, 0});
    hinge->SetConnectedBody(second);
    EXPECT_EQ(hinge->connectedBody(), second);
    first->MovePosition({-3, 1});
    Steps(1);
    for (int i = 1; i <= 50; ++i) {
        // 0.02 a step is 1 unit a second, and after 50 steps the second body stands at x = 6. The
        // 100 steps after the loop let the drag calm the weight below it.
        second->MovePosition({5 + 0.02f * i, 1});
        Steps(1);
    }
    Steps(100);
    EXPECT_NEAR(weight->position().x, 6, 0.05f);
    EXPECT_NEAR(weight->position().y, 0, 0.05f);
}

TEST_F(Joint2DTest, AJointFollowsItsBodiesOutOfTheWorldAndBackAndReconnects) {
    Rigidbody2D *own, *other;
    HingeJoint2D* hinge = KinematicPair(&own, &other);
    ASSERT_TRUE(hinge->isConnected());
    // Taking the connected body out of the world is enough to disconnect the joint, and bringing
    // it back reconnects it. Nothing is called on the hinge itself.
    other->gameObject()->SetActive(false);
    EXPECT_FALSE(hinge->isConnected());
    other->gameObject()->SetActive(true);
    ASSERT_TRUE(hinge->isConnected());
    // Out of the world, the connected body was turned; its return is a new connection.
    other->gameObject()->SetActive(false);
    other->transform()->SetRotation(50);
    other->gameObject()->SetActive(true);
    // The reference is captured anew as 50 - 0, so the turned pose counts as zero. Had the old
    // reference of 0 been kept, the joint angle would read 50.
    EXPECT_NEAR(hinge->referenceAngle(), 50, 1e-3f);
    EXPECT_NEAR(hinge->jointAngle(), 0, 1e-3f);
}

TEST_F(Joint2DTest, AnOverloadedJointBreaksOnceAndIsDestroyed) {
    Rigidbody2D* rb = BoxBody("weight", {0, -1}, {0.5f, 0.5f});
    auto* log = rb->gameObject()->AddComponent<ContactLog>();
    auto* hinge = rb->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 1});
    hinge->SetBreakForce(20);  // holds the weight of 9.81
    Steps(10);
    EXPECT_EQ(log->Count("JointBreak"), 0);
    // The joint will be destroyed within the next step, so a Ref is used to ask whether it still
    // exists. The raw pointer must not be used after that step.
    Ref<HingeJoint2D> ref(hinge);
    // The hanging weight loads the hinge with about 9.81, below the first threshold of 20 and
    // above this one, so the very next step breaks it.
    hinge->SetBreakForce(5);
    Steps(1);
    EXPECT_EQ(log->Count("JointBreak"), 1);
    EXPECT_FALSE(ref);  // destroyed at the end of that frame
    float y = rb->position().y;
    // Free fall over these 0.2 seconds is about 0.2 units, well past the 0.1 asked for. The second
    // count shows that a broken joint does not report again.
    Steps(10);
    EXPECT_LT(rb->position().y, y - 0.1f);
    EXPECT_EQ(log->Count("JointBreak"), 1);
}

TEST_F(Joint2DTest, ASpringOfRestDistanceZeroHoldsThePointUnderTheFinger) {
    // The grab: a kinematic touch body, a spring to the point it touched on a box.
    Rigidbody2D* touch = Body(Object("touch", {0, 0}), RigidbodyType2D::Kinematic);
    Rigidbody2D* box = BoxBody("box", {0.4f, -0.3f});
    box->SetDrag(2);
    box->SetAngularDrag(2);
    auto* spring = touch->gameObject()->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(box);
    // In the box's own space this is the point at the world's origin: 0.4 - 0.4 = 0 and -0.3 + 0.3
    // = 0. It lies right under the touch body, so the spring starts unstretched.
    spring->SetConnectedAnchor({-0.4f, 0.3f});
    spring->SetDistance(0);
    spring->SetFrequency(10);
    spring->SetDampingRatio(1);
    // Setting the anchor and the distance by hand turns their automatic values off. Otherwise a
    // later connection could measure them again and lose the grabbed point.
    EXPECT_FALSE(spring->autoConfigureConnectedAnchor());
    EXPECT_FALSE(spring->autoConfigureDistance());
    for (int i = 1; i <= 50; ++i) {
        // The finger goes 0.04 a step, 2 units a second, and stops at x = 2. The box lags behind
        // while it moves, so the grab point is checked only after it has settled.
        touch->MovePosition({0.04f * i, 0});
        Steps(1);
    }
    Steps(100);
    Vec3 grabPoint = box->transform()->TransformPoint({-0.4f, 0.3f, 0});
    // The spring's own slack (0.005) and its sag under gravity (g ÷ ω², 0.0025).
    EXPECT_NEAR(grabPoint.x, 2, 0.01f);
    EXPECT_NEAR(grabPoint.y, 0, 0.01f);
    EXPECT_EQ(spring->distance(), 0);
    // It carries the box: its weight, less what damping takes off gravity's pull each step.
    EXPECT_NEAR(spring->GetReactionForce(kStep).magnitude(), 9.81f / (1 + kStep * 2), 0.05f);
}

TEST_F(Joint2DTest, DistanceJointsMeasureOnConnectionAndARopeOnlyStopsAtItsLength) {
    Rigidbody2D* a = BoxBody("a", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Static);
    Rigidbody2D* b = BoxBody("b", {2, 0}, {0.2f, 0.2f});
    auto* spring = a->gameObject()->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(b);
    // No distance was set, so connecting measured it between the two anchors, from (0, 0) to (2,
    // 0).
    EXPECT_NEAR(spring->distance(), 2, 1e-5f);
    EXPECT_EQ(spring->connectedAnchor(), (Vec2{0, 0}));  // the connected body's origin

    Rigidbody2D* rod = BoxBody("rod", {0, -1}, {0.2f, 0.2f});
    rod->transform()->SetPosition({10, -1, 0});
    auto* rodJoint = rod->gameObject()->AddComponent<DistanceJoint2D>();
    rodJoint->SetConnectedAnchor({10, 0});  // world space: no connected body
    // The rod starts at its length, 1 below its anchor, and must neither drop nor rise.
    rodJoint->SetDistance(1);
    Rigidbody2D* rope = BoxBody("rope", {20, -0.5f}, {0.2f, 0.2f});
    auto* ropeJoint = rope->gameObject()->AddComponent<DistanceJoint2D>();
    ropeJoint->SetConnectedAnchor({20, 0});
    ropeJoint->SetDistance(2);
    // The rope starts 0.5 below its anchor with a length of 2. With only the maximum enforced it
    // falls freely for 1.5 units and then stops at y = -2.
    ropeJoint->SetMaxDistanceOnly(true);
    Steps(100);
    EXPECT_NEAR(rod->position().y, -1, 0.01f);
    EXPECT_NEAR(rope->position().y, -2, 0.01f);
}

TEST_F(Joint2DTest, AFixedJointHoldsTheRelativePoseItWasConnectedIn) {
    Rigidbody2D* hub = BoxBody("hub", {0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic);
    Rigidbody2D* blade = BoxBody("blade", {1, 0}, {1, 0.2f});
    // The blade is turned before it is welded on, so these 10 degrees become part of the pose the
    // joint has to keep.
    blade->SetRotation(10);
    auto* weld = hub->gameObject()->AddComponent<FixedJoint2D>();
    weld->SetConnectedBody(blade);
    EXPECT_NEAR(weld->referenceAngle(), 10, 1e-3f);
    // 90 degrees a second for 50 steps is a quarter turn. It carries the blade's centre from (1,
    // 0) to (0, 1), and the kinematic hub keeps its speed whatever the blade weighs.
    hub->SetAngularVelocity(90);
    Steps(50);
    EXPECT_NEAR(blade->rotation() - hub->rotation(), 10, 0.5f);
    EXPECT_NEAR(blade->position().x, 0, 0.05f);
    EXPECT_NEAR(blade->position().y, 1, 0.05f);
}

TEST_F(Joint2DTest, WhenTheConnectedBodyIsDestroyedTheJointHoldsOnToTheWorld) {
    Rigidbody2D* hook = BoxBody("hook", {0, 2}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic);
    Rigidbody2D* weight = BoxBody("weight", {0, 0}, {0.5f, 0.5f});
    weight->SetDrag(5);
    auto* hinge = weight->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 2});
    hinge->SetConnectedBody(hook);
    // Destroyed immediately, so the checks below see the joint already tied to the world before
    // any step has run.
    DestroyImmediate(hook->gameObject());
    EXPECT_EQ(hinge->connectedBody(), nullptr);
    EXPECT_TRUE(hinge->isConnected());
    EXPECT_EQ(hinge->connectedAnchor(), (Vec2{0, 2}));  // where the hook's anchor was
    // The weight must hang where it was. If the joint had let go, gravity would have pulled it far
    // down in these two seconds.
    Steps(100);
    EXPECT_NEAR(weight->position().y, 0, 0.01f);
}

TEST_F(Joint2DTest, ALiveCopyOfAJointedPairIsJointedWithinTheCopy) {
    GameObject* pair = Object("pair", {0, 0});
    Rigidbody2D* hook =
        BoxBody("hook", {0, 2}, {0.2f, 0.2f}, RigidbodyType2D::Kinematic, pair->transform());
    Rigidbody2D* weight =
        BoxBody("weight", {0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, pair->transform());
    auto* hinge = weight->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 2});
    hinge->SetLimits({-10, 10});
    hinge->SetUseLimits(true);
    hinge->SetConnectedBody(hook);
    pair->SetActive(false);  // pools copy inactive objects

    // The root of the copy stands at x = 5, which puts the copied hook at (5, 2) and the copied
    // weight at (5, 0).
    GameObject* copy = Instantiate(pair, nullptr, {5, 0, 0}, 0);
    copy->SetActive(true);
    auto* copiedHinge = copy->transform()->Find("weight")->GetComponent<HingeJoint2D>();
    auto* copiedHook = copy->transform()->Find("hook")->GetComponent<Rigidbody2D>();
    ASSERT_NE(copiedHinge, nullptr);
    // The reference inside the hierarchy must lead to the copy's own hook. If it still pointed at
    // the original, moving the copied hook below would leave the copied weight behind.
    EXPECT_EQ(copiedHinge->connectedBody(), copiedHook);
    EXPECT_TRUE(copiedHinge->useLimits());
    EXPECT_EQ(copiedHinge->limits().min, -10);
    EXPECT_EQ(copiedHook->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(copiedHinge->isConnected());
    copiedHook->MovePosition({6, 2});
    Steps(100);
    EXPECT_NEAR(copiedHinge->attachedRigidbody()->position().x, 6, 0.2f);
}

TEST_F(Joint2DTest, AJointWithoutABodyOnItsObjectSaysSoAndWaitsForOne) {
    // Adding a joint before its body is allowed: it logs a warning naming the object, stays
    // unconnected and reports no force.
    auto* hinge = Object("loose", {0, 0})->AddComponent<HingeJoint2D>();
    EXPECT_FALSE(hinge->isConnected());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "loose"));
    EXPECT_EQ(hinge->GetReactionForce(kStep), (Vec2{0, 0}));
    // The new body connects the waiting joint at once, with no step and no call on the joint.
    Body(hinge->gameObject());
    EXPECT_TRUE(hinge->isConnected());
}

}  // namespace
