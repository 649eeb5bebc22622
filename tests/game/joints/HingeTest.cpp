// Hinge helpers: the spring's pull by angle error and its turn the short way, its damping,
// the lock that pins a hinge and gives its limits back, the fix that brings a connected body
// within half a turn of the middle of the limits, and the trigger that freezes what enters.
#include <algorithm>
#include <cmath>
#include "engine/core/Mathf.h"
#include "game/joints/FixHingeLimitsOnEnable.h"
#include "game/joints/HingeSpring.h"
#include "game/joints/JointTestSupport.h"
#include "game/joints/LockHinge.h"
#include "game/joints/LockTrigger.h"

using namespace engine;
using game::HingeSpring;

namespace {

// The tests hang an arm on a hinge, add one helper component and read the joint angle, in degrees,
// after some physics steps. There is no gravity, so an arm moves only through its spring, its
// limits or a velocity the test gives it.
class HingeTest : public jointtest::JointTest {
protected:
    // Swings for `seconds` and returns the joint angles the hinge went through.
    std::vector<float> Swing(HingeJoint2D* hinge, float seconds) {
        std::vector<float> angles;
        // The step count is cut down to a whole number, not rounded as in Seconds. One angle is
        // kept per step, so 0.3 s gives about 15 of them.
        for (int i = 0; i < static_cast<int>(seconds / Time::kFixedDeltaTime); ++i) {
            runtime.StepFrame(Time::kFixedDeltaTime);
            angles.push_back(hinge->jointAngle());
        }
        return angles;
    }
};

TEST_F(HingeTest, TheSpringsShareOfItsForceGrowsWithTheErrorAndKeepsItsSign) {
    // No frame is run: NormalizedError depends only on the two angles and the error passed in, so
    // one spring serves all the cases.
    HingeSpring* spring = Arm("Arm", {0, 0})->gameObject()->AddComponent<HingeSpring>();
    struct Case {
        float start, full, error, expected;
    };
    // The share is (|error| - start) / (full - start), held between 0 and 1, with the error's sign
    // put back. For 10, 90 and -50 that is 40 / 80, so -0.5; 5 lies below the start and gives 0,
    // and 120 lies beyond the full angle and gives 1. Equal angles would divide by zero, so they
    // need their own answer.
    const Case cases[] = {
        {0, 90, 120, 1}, {0, 90, 45, 0.5f},    {0, 90, -45, -0.5f}, {0, 90, 0, 0},
        {10, 90, 5, 0},  {10, 90, -50, -0.5f}, {30, 30, 100, 0},  // equal angles: no force
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.full << " at " << c.error);
        spring->startForceAngle = c.start;
        spring->fullForceAngle = c.full;
        EXPECT_FLOAT_EQ(spring->NormalizedError(c.error), c.expected);
    }
}

TEST_F(HingeTest, TheSpringTurnsTheArmTheShortWayAndDampingBringsItToRest) {
    // 190 degrees ahead is 170 behind: the arm swings back, never forward.
    HingeJoint2D* shortWay = Arm("Short way", {0, 0});
    auto* s1 = shortWay->gameObject()->AddComponent<HingeSpring>();
    s1->force = 20;
    s1->targetAngle = 190;
    Frame();
    std::vector<float> early = Swing(shortWay, 0.3f);
    EXPECT_LT(early.back(), -5);
    // The highest angle of the whole swing is checked, not just the last, so a first jerk in the
    // wrong direction fails too.
    EXPECT_LT(*std::max_element(early.begin(), early.end()), 0.5f);
    EXPECT_LT(s1->angleDiffNormalized, 0);

    // Damped and undamped arms toward 40 degrees: the damped one overshoots less and rests.
    float overshoot[2];
    HingeJoint2D* arms[2];
    for (int damped = 0; damped < 2; ++damped) {
        // The arms hang at heights 3 and 6. Each is 1 unit long, so they can reach neither each
        // other nor the arm at the origin.
        arms[damped] = Arm(damped ? "Damped" : "Free", {0, 3.0f * (damped + 1)});
        auto* s = arms[damped]->gameObject()->AddComponent<HingeSpring>();
        s->force = 50;
        s->damping = damped ? 0.1f : 0;
        s->targetAngle = 40;
    }
    Frame();
    std::vector<float> swing[2];
    // Both arms are recorded in one loop because a step moves the whole world. Calling Swing for
    // one and then the other would record the second arm only after 3 seconds had passed.
    for (int i = 0; i < 150; ++i) {
        runtime.StepFrame(Time::kFixedDeltaTime);
        for (int d = 0; d < 2; ++d) swing[d].push_back(arms[d]->jointAngle());
    }
    for (int d = 0; d < 2; ++d)
        overshoot[d] = *std::max_element(swing[d].begin(), swing[d].end()) - 40;
    // The peak has to lie beyond 60 degrees, which gives the damped arm a real overshoot to be
    // compared with.
    EXPECT_GT(overshoot[0], 20) << "undamped, it swings well past";
    EXPECT_LT(overshoot[1], overshoot[0] / 2) << "damping brakes the swing";
    EXPECT_NEAR(swing[1].back(), 40, 2) << "and it comes to rest at the target";
}

TEST_F(HingeTest, ASpringBetweenTwoLooseBodiesTurnsBothTowardTheTarget) {
    HingeJoint2D* hinge = Arm("Upper", {0, 0});
    Rigidbody2D* lower = Box("Lower", {1.5f, 0}, {1, 0.2f});
    // The upper arm spans x from 0 to 1 and the lower from 1 to 2. Moving the anchor to the upper
    // arm's right end puts the hinge where they meet.
    hinge->SetAnchor({0.5f, 0});
    hinge->SetConnectedBody(lower);
    auto* spring = hinge->gameObject()->AddComponent<HingeSpring>();
    spring->force = 50;
    spring->damping = 0.1f;
    spring->targetAngle = 60;
    Seconds(3);
    EXPECT_NEAR(hinge->jointAngle(), 60, 3);
    // Nothing holds the pair to the world, so turning one body forward has to turn the other back.
    // With equal boxes, 60 degrees between them means roughly -30 and 30; the test asks only for 5
    // each way.
    Rigidbody2D* upper = hinge->attachedRigidbody();
    EXPECT_LT(upper->rotation(), -5) << "the upper body turned back";
    EXPECT_GT(lower->rotation(), 5) << "the lower forward: each took half";
}

TEST_F(HingeTest, AMirroredSpringRestsAtTheSameJointAngle) {
    GameObject* mirror = GameObject::Create("Mirror");
    mirror->transform()->SetLocalScale({-1, 1, 1});
    HingeJoint2D* hinge = Arm("Arm", {0, 0});
    // The arm keeps its place in the world but now has a parent with x scale -1. A spring whose
    // torque changed sign with the mirror would drive the arm away from 30 degrees.
    hinge->transform()->SetParent(mirror->transform(), true);
    auto* spring = hinge->gameObject()->AddComponent<HingeSpring>();
    spring->force = 50;
    spring->damping = 0.1f;
    spring->targetAngle = 30;
    Seconds(3);
    EXPECT_NEAR(hinge->jointAngle(), 30, 3);
}

TEST_F(HingeTest, TheRandomOffsetIsAddedOnceBeforeTheFirstFrame) {
    auto* spring = Arm("Arm", {0, 0})->gameObject()->AddComponent<HingeSpring>();
    spring->targetAngle = 10;
    spring->randomizeTargetAngleOnStart = true;
    spring->randomizeAngle = 5;
    // The offset is in the target once this frame is over. It lies between -5 and 5, so the target
    // is between 5 and 15.
    Frame();
    float first = spring->targetAngle;
    EXPECT_GE(first, 5);
    EXPECT_LE(first, 15);
    // An offset added again in any of these frames would change the target, which is compared
    // exactly.
    Frames(3);
    EXPECT_EQ(spring->targetAngle, first);
}

TEST_F(HingeTest, AHingeSpringWithoutAHingeDoesNothing) {
    Rigidbody2D* body = Box("Loose", {0, 0}, {1, 1});
    auto* spring = body->gameObject()->AddComponent<HingeSpring>();
    // A target far from 0 makes the check count: with a hinge, this would give an error and a
    // torque.
    spring->targetAngle = 90;
    Seconds(0.5f);
    EXPECT_EQ(body->rotation(), 0);
    EXPECT_EQ(spring->angleDiffNormalized, 0);
}

TEST_F(HingeTest, LockHingePinsBothLimitsWhileEnabledAndGivesTheOwnOnesBack) {
    HingeJoint2D* hinge = Arm("Arm", {0, 0});
    hinge->SetUseLimits(true);
    hinge->SetLimits({-30, 45});
    // The lock finds the hinge and copies its limits as it is added; the checks that follow run
    // without a frame in between.
    auto* lock = hinge->gameObject()->AddComponent<game::LockHinge>();
    EXPECT_EQ(lock->hinge(), hinge);
    EXPECT_EQ(lock->limitMin, -30);
    EXPECT_EQ(lock->limitMax, 45);
    lock->lockedAngle = 20;
    // Passes the new locked angle on to the hinge. Both limits become 20, a range of no width,
    // while the lock's own copy keeps -30 and 45 for later.
    lock->UpdateLock();
    EXPECT_EQ(hinge->limits(), (JointAngleLimits2D{20, 20}));

    // Disabling writes the copied limits back at once, and enabling pins the hinge again without
    // another call to UpdateLock.
    lock->SetEnabled(false);
    EXPECT_EQ(hinge->limits(), (JointAngleLimits2D{-30, 45}));
    lock->SetEnabled(true);
    EXPECT_EQ(hinge->limits(), (JointAngleLimits2D{20, 20}));
    EXPECT_TRUE(hinge->useLimits()) << "whether limits are used is the hinge's own setting";

    // Deactivating the object leaves the component enabled: the lock holds on return.
    hinge->gameObject()->SetActive(false);
    EXPECT_EQ(hinge->limits(), (JointAngleLimits2D{20, 20}));
    hinge->gameObject()->SetActive(true);
    EXPECT_EQ(hinge->limits(), (JointAngleLimits2D{20, 20}));

    // And the physics holds it there against a push.
    hinge->attachedRigidbody()->SetAngularVelocity(300);
    // No step has run so far, so the arm still lies at angle 0. The limits have to carry it to 20
    // as well as stop the spin.
    Seconds(1);
    EXPECT_NEAR(hinge->jointAngle(), 20, 1.5f);
}

TEST_F(HingeTest, FixHingeLimitsBringsTheConnectedBodyWithinHalfATurnOfTheMiddle) {
    // Limits -20..60: the middle is 20. The connected body is laid 370 + 20 degrees round.
    Rigidbody2D* base = Box("Base", {0, 0}, {0.4f, 0.4f}, 0, RigidbodyType2D::Static);
    base->transform()->SetRotation(15);
    Rigidbody2D* door = Box("Door", {0, 0}, {1, 0.2f});
    // The door ends up 390 degrees from the base, 370 past the middle of the limits. Taking off
    // one whole turn leaves 10, so it should come to 15 + 20 + 10 = 45.
    door->transform()->SetRotation(15 + 20 + 370);
    GameObject* go = base->gameObject();
    // The object is off while it is put together, so that the fix meets the partner and the limits
    // already set when the object is switched on.
    go->SetActive(false);
    auto* hinge = go->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(door);
    hinge->SetUseLimits(true);
    hinge->SetLimits({-20, 60});
    go->AddComponent<game::FixHingeLimitsOnEnable>();
    go->SetActive(true);
    EXPECT_NEAR(door->rotation(), 15 + 20 + 10, 1e-3f) << "10 degrees from the middle";
    // With a reference angle of 0 the joint angle is the plain difference of the rotations, 45 -
    // 15 = 30, which lies within -20 to 60.
    EXPECT_NEAR(hinge->referenceAngle(), 0, 1e-3f) << "zero is the pose of equal rotations";
    Steps(2);
    EXPECT_NEAR(hinge->jointAngle(), 30, 0.5f) << "inside the limits, no snap round";
}

TEST_F(HingeTest, FixHingeLimitsLeavesAHingeWithoutLimitsOrPartnerAlone) {
    // The first round has a partner but no limits, the second limits but no partner.
    for (bool limits : {false, true}) {
        SCOPED_TRACE(limits ? "no partner" : "no limits");
        Rigidbody2D* base = Box("Base", {0, 0}, {0.4f, 0.4f}, 0, RigidbodyType2D::Static);
        Rigidbody2D* door = Box("Door", {0, 0}, {1, 0.2f});
        // 400 degrees is more than half a turn away from the base, so a fix that acted here would
        // visibly change it.
        door->transform()->SetRotation(400);
        GameObject* go = base->gameObject();
        go->SetActive(false);
        auto* hinge = go->AddComponent<HingeJoint2D>();
        if (!limits) hinge->SetConnectedBody(door);
        hinge->SetUseLimits(limits);
        go->AddComponent<game::FixHingeLimitsOnEnable>();
        float before = door->transform()->rotation();
        go->SetActive(true);
        EXPECT_EQ(door->transform()->rotation(), before);
        // Both bodies are removed so that the second round does not start on top of the first.
        DestroyImmediate(go);
        DestroyImmediate(door->gameObject());
    }
}

TEST_F(HingeTest, LockTriggerFreezesTheFirstBodyThatEntersAndNoOther) {
    Rigidbody2D* area = Box("Area", {0, 0}, {1, 1}, 0, RigidbodyType2D::Static);
    area->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* lock = area->gameObject()->AddComponent<game::LockTrigger>();
    int locks = 0;
    lock->onLock.AddListener([&] { ++locks; });
    // The three bodies run in lanes 0.3 apart and are 0.2 high, so they pass without touching and
    // each crosses the area alone.
    Rigidbody2D* ignored = Box("Ignored", {-2, 0}, {0.2f, 0.2f});
    Rigidbody2D* first = Box("First", {-2, 0.3f}, {0.2f, 0.2f});
    Rigidbody2D* second = Box("Second", {-2, -0.3f}, {0.2f, 0.2f});
    lock->ignoredRigidbodies.emplace_back(ignored);
    ignored->SetVelocity({4, 0});
    // The body's front edge starts at -1.9 and meets the area at -0.5 after 1.4 units, 0.35 s at
    // this speed. So 0.4 s is just enough to be inside it.
    Seconds(0.4f);
    EXPECT_FALSE(lock->locked) << "an ignored body passes through";
    EXPECT_FALSE(ignored->isKinematic());
    first->SetVelocity({4, 0});
    Seconds(0.4f);
    ASSERT_TRUE(lock->locked);
    EXPECT_EQ(locks, 1);
    EXPECT_TRUE(first->isKinematic());
    EXPECT_EQ(first->velocity(), (Vec2{0, 0})) << "frozen where it is";
    float x = first->position().x;
    EXPECT_LT(x, 0) << "caught on entering";
    // The second body is not in the ignored list, so only the lock already being taken lets it
    // through. A second at this speed carries it well past the area.
    second->SetVelocity({4, 0});
    Seconds(1);
    EXPECT_EQ(locks, 1) << "it locks once";
    EXPECT_FALSE(second->isKinematic());
    EXPECT_GT(second->position().x, 0.5f);
    EXPECT_EQ(first->position().x, x);
}

}  // namespace
