// How a held body is pulled and let go: the capped pull, vertical-only pulls, the break at
// the first overloaded frame and the grab again, damping while held, and every way a grab
// ends, as the body's handlers hear it.
#include <gmock/gmock.h>
#include <cmath>
#include <functional>
#include "GrabTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"

using namespace engine;
using game::JointBreakEvent;
using game::PhysicsGrabbedObject;
using game::PhysicsTouchInput;
using ::testing::ElementsAre;

namespace grabtest {
namespace {

// The crate is fixed to the world, so the grab point stays put and the measured offset is the
// touch body's alone. The finger first goes beyond the reach, then comes back within it.
TEST_F(GrabTest, TheTouchBodyStaysWithinMaxForceDistanceOfTheGrabPointAlongTheLineToTheFinger) {
    Rigidbody2D* crate = Box("crate", {0, 0}, {1, 1});
    crate->gameObject()->AddComponent<FixedJoint2D>();  // held in place by the world
    Down(0, {0, 0});
    Frame();
    ASSERT_EQ(Held(0), crate);
    // The numbers below assume a reach of exactly 1, so a changed setting fails here and not in
    // the arithmetic.
    ASSERT_EQ(PhysicsTouchInput::maxForceDistance, 1);

    // The direction has length 1 (0.36 + 0.64), so dir * 3 puts the finger 3 units away and the
    // cap leaves the touch body at (0.6, 0.8).
    const Vec2 dir{0.6f, 0.8f};
    Move(0, dir * 3);
    Frame();
    // The touch body's velocity is the finger's: one unit in one frame.
    Vec2 v = Grab(0)->rb2d->velocity();
    // One unit in a frame, at 60 frames a second, is 60 units a second, split into 36 across and
    // 48 up.
    EXPECT_NEAR(v.x, 0.6f * 60, 0.5f);
    EXPECT_NEAR(v.y, 0.8f * 60, 0.5f);
    Frames(3);
    Vec2 offset = TouchBody(0) - GrabPoint(0);
    EXPECT_NEAR(offset.x, 0.6f, 0.01f);
    EXPECT_NEAR(offset.y, 0.8f, 0.01f);
    EXPECT_NEAR(GrabPoint(0).x, 0, 0.01f) << "the crate stayed where it is held";

    // Half a unit is below the reach of 1, so nothing is cut and the offset becomes (0.3, 0.4).
    Move(0, dir * 0.5f);  // within reach the touch body sits under the finger
    Frames(3);
    offset = TouchBody(0) - GrabPoint(0);
    EXPECT_NEAR(offset.x, 0.3f, 0.01f);
    EXPECT_NEAR(offset.y, 0.4f, 0.01f);
}

// The second round, with the option off, is the control: it shows that the same drag does move the
// crate sideways when it may.
TEST_F(GrabTest, WithNoHorizontalForceOnlyTheVerticalPartOfADragPulls) {
    for (bool noHorizontalForce : {true, false}) {
        SCOPED_TRACE(noHorizontalForce ? "vertical only" : "both ways");
        Rigidbody2D* crate = Box("crate", {0, 0}, {1, 1});
        Grabbable(crate)->noHorizontalForce = noHorizontalForce;
        Down(0, {0, 0});
        Frame();
        ASSERT_EQ(Held(0), crate);
        // The finger walks to x = 3 in steps of 0.1, and the still frames after the loop give the
        // crate time to settle.
        for (int i = 1; i <= 30; ++i) {
            Move(0, {0.1f * i, 0});
            Frame();
        }
        Frames(30);
        if (noHorizontalForce) {
            EXPECT_NEAR(crate->position().x, 0, 1e-3f) << "sideways moves nothing";
            // The finger is 3 units to the side, yet the touch body keeps the grab point's x, so
            // the spring has no sideways stretch to pull with.
            EXPECT_NEAR(TouchBody(0).x, GrabPoint(0).x, 1e-3f);
        } else {
            EXPECT_NEAR(crate->position().x, 3, 0.05f);
        }
        // Only the height changes here, so the crate should end at (0, 2) in the vertical round
        // and at (3, 2) in the other.
        Move(0, {3, 2});
        Frames(90);
        EXPECT_NEAR(crate->position().y, 2, 0.05f) << "the vertical part pulls";
        EXPECT_NEAR(crate->position().x, noHorizontalForce ? 0 : 3, 0.05f);
        Lift(0);
        DestroyImmediate(crate->gameObject());
    }
}

TEST_F(GrabTest, ABreakForceLetsGoInTheFirstOverloadedFrameAndTheBodyCanBeGrabbedAgainNextFrame) {
    Rigidbody2D* crate = Box("crate", {0, 0}, {2, 2});
    // Since the crate cannot follow, the pull grows with the finger's distance until it passes 50.
    crate->gameObject()->AddComponent<FixedJoint2D>();
    crate->SetDrag(0.5f);
    Grabbable(crate)->breakForce = 50;
    GrabLog* heard = Listen(crate);
    Down(0, {0, 0});
    Frame();
    ASSERT_EQ(Held(0), crate);
    ASSERT_TRUE(Grab(0)->jointBreak);
    // A Ref turns false once its object is destroyed, which is how the test later tells that the
    // touch body outlived the break.
    Ref<GameObject> touchBody = Grab(0)->gameObject();

    int frames = 0;
    // The drag grows by 0.01 a frame. Leaving through the break skips the increment, so frames
    // counts just those in which the grab held. If nothing breaks in 300 frames, the check after
    // the loop fails.
    for (int i = 1; i <= 300 && heard->heard.size() < 2; ++i, ++frames) {
        Move(0, {0.01f * i, 0});
        Frame();
        if (heard->heard.size() >= 2) break;
        // Still held: this frame's pull was not above the break force.
        ASSERT_EQ(Held(0), crate) << "frame " << i;
        // 0.1 is also the time step a new JointBreakEvent starts with; a reaction force depends on
        // the step it is asked for.
        EXPECT_LE(Grab(0)->joint->GetReactionForce(0.1f).magnitude(), 50) << "frame " << i;
    }
    ASSERT_THAT(heard->Whats(), ElementsAre("grab", "release"));
    const int breakFrame = heard->heard[1].frame;
    EXPECT_GT(frames, 3) << "the pull grew over several frames before it broke";
    // The log reads this during the release call, so the watcher must still be on the touch body
    // then; without one the value would stay at -1.
    EXPECT_GT(heard->heard[1].watchedForce, 50);
    EXPECT_FALSE(heard->heard[1].jointPulling);
    EXPECT_EQ(Held(0), nullptr);
    EXPECT_EQ(crate->drag(), 0.5f) << "free again";
    EXPECT_TRUE(touchBody) << "the touch lives on";

    Frame();  // the touch body is still over the crate
    ASSERT_THAT(heard->Whats(), ElementsAre("grab", "release", "grab"));
    // The new grab comes one frame after the break, not in the same frame, so handlers hear
    // release and grab in separate frames.
    EXPECT_EQ(heard->heard[2].frame, breakFrame + 1);
    EXPECT_EQ(Held(0), crate);
    EXPECT_EQ(crate->drag(), PhysicsGrabbedObject::kHeldDrag);
    EXPECT_EQ(touchBody->GetComponents<JointBreakEvent>().size(), 1u)
        << "the first grab's watcher went with its grab";
    EXPECT_EQ(touchBody->GetComponents<SpringJoint2D>().size(), 1u);
}

// Each case ends the grab its own way and then meets the same checks. What follows depends on
// whether the touch body survives: a kept one must grab again, a dropped one must not.
TEST_F(GrabTest, EveryWayAGrabEndsTellsTheHandlersOnceAndRestoresTheDamping) {
    struct Case {
        const char* what;
        std::function<void(Rigidbody2D* crate)> release;
        bool touchBodyKept;  // the touch goes on searching
    };
    const Case cases[] = {
        {"the touch ends", [this](Rigidbody2D*) { Lift(0); }, false},
        {"ReleaseAllInput",
         [this](Rigidbody2D*) {
             input->ReleaseAllInput();
             Frame();
         },
         false},
        {"the body is deactivated",
         [this](Rigidbody2D* crate) {
             crate->gameObject()->SetActive(false);
             Frame();
         },
         true},
        {"a parent of the body is deactivated",
         [this](Rigidbody2D* crate) {
             // Only the parent is switched off. The crate's own active flag stays set, so the grab
             // has to notice a change that comes from above.
             GameObject* parent = GameObject::Create("shelf");
             crate->transform()->SetParent(parent->transform());
             parent->SetActive(false);
             Frame();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody2D* crate = Box("crate", {0, 0}, {1, 1});
        // Both values differ from the held damping of 20 and 2, so a missing restore cannot pass
        // unseen.
        crate->SetDrag(0.5f);
        crate->SetAngularDrag(0.3f);
        GrabLog* heard = Listen(crate);
        Down(0, {0.1f, 0.1f});
        Frame();
        ASSERT_EQ(Held(0), crate);
        EXPECT_EQ(crate->drag(), 20);
        EXPECT_EQ(crate->angularDrag(), 2);
        EXPECT_TRUE(PhysicsTouchInput::IsGrabbing());
        Ref<GameObject> touchBody = Grab(0)->gameObject();

        c.release(crate);
        ASSERT_THAT(heard->Whats(), ElementsAre("grab", "release"));
        EXPECT_TRUE(heard->heard[0].jointPulling);
        EXPECT_FALSE(heard->heard[1].jointPulling) << "the joint is gone before handlers hear";
        EXPECT_EQ(crate->drag(), 0.5f);
        EXPECT_EQ(crate->angularDrag(), 0.3f);
        EXPECT_FALSE(PhysicsTouchInput::IsGrabbing());
        // The PhysicsGrabbedObject component stays on the crate after the release; only its list
        // of grabs is emptied.
        EXPECT_TRUE(crate->GetComponent<PhysicsGrabbedObject>()->grabObjects.empty());
        EXPECT_EQ(static_cast<bool>(touchBody), c.touchBodyKept);
        Frames(3);
        EXPECT_THAT(heard->Whats(), ElementsAre("grab", "release")) << "heard once";

        if (c.touchBodyKept) {
            // Back in the world under the searching touch: grabbed again.
            crate->transform()->SetParent(nullptr);
            // The crate leaves its parent first, because below the inactive shelf it would stay
            // inactive whatever its own flag says.
            crate->gameObject()->SetActive(true);
            Frame();
            EXPECT_EQ(Held(0), crate);
        } else if (Touch(0)) {
            // A released touch that goes on moving grabs nothing any more.
            Rigidbody2D* other = Box("other", {2, 0}, {1, 1});
            Move(0, {2, 0});
            Frames(3);
            EXPECT_EQ(Grab(0), nullptr);
            EXPECT_FALSE(other->GetComponent<PhysicsGrabbedObject>());
            DestroyImmediate(other->gameObject());
        }
        // In the first case the finger is already up, so it is lifted only if the touch still
        // exists.
        if (Touch(0)) Lift(0);
        DestroyImmediate(crate->gameObject());
    }
}

TEST_F(GrabTest, ABodyDestroyedWhileHeldEndsTheGrabAndTheTouchGrabsOnAgain) {
    // A body hinged to the world, away from the grab: a grab spring that falls back to the
    // world when its body goes must leave the world as it was.
    Rigidbody2D* lamp = Box("lamp", {6, 0}, {0.2f, 0.2f});
    auto* hinge = lamp->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 1});
    // The lamp's anchor (0, 1) on a body at (6, 0) lies at (6, 1), the same as the world anchor.
    // The hinge starts at rest and gravity is off, so any movement of the lamp comes from outside.
    hinge->SetConnectedAnchor({6, 1});
    Rigidbody2D* crate = Box("crate", {0, 0}, {1, 1});
    Down(0, {0, 0});
    Frame();
    ASSERT_EQ(Held(0), crate);
    // Gone in the middle of a quick drag, the touch body still moving with the finger.
    Move(0, {1, 0.5f});
    Frame();
    Destroy(crate->gameObject());
    Move(0, {2, 0});
    Frames(2);
    ASSERT_NE(Grab(0), nullptr);
    EXPECT_FALSE(Grab(0)->isGrabbing());
    EXPECT_FALSE(PhysicsTouchInput::IsGrabbing());
    // Checking for finite values catches both NaN and infinity, which would otherwise spread into
    // the next grab through the touch body.
    EXPECT_TRUE(std::isfinite(Grab(0)->rb2d->rotation()));
    EXPECT_TRUE(std::isfinite(Grab(0)->rb2d->velocity().x));
    EXPECT_NEAR(lamp->position().x, 6, 1e-3f);
    EXPECT_NEAR(lamp->position().y, 0, 1e-3f);

    // The new body appears under the finger, which last moved to (2, 0), so the waiting touch must
    // find it without another move.
    Rigidbody2D* next = Box("next", {2, 0}, {1, 1});
    Frames(2);
    EXPECT_EQ(Held(0), next);
    Move(0, {3, 0});
    Frames(60);
    EXPECT_NEAR(next->position().x, 3, 0.05f) << "the new grab pulls";
    EXPECT_NEAR(next->position().y, 0, 0.05f);
}

TEST_F(GrabTest, DraggingWhileTimeStandsStillLeavesTheTouchBodyAFiniteVelocity) {
    Rigidbody2D* crate = Box("crate", {0, 0}, {1, 1});
    Down(0, {0, 0});
    Frame();
    ASSERT_EQ(Held(0), crate);
    Time::SetTimeScale(0);
    Move(0, {0.8f, 0});
    Frames(3);
    // Velocity is distance over time: with 0.8 units dragged in no time, a plain division would
    // give infinity. The expected value is exactly zero.
    EXPECT_EQ(Grab(0)->rb2d->velocity(), (Vec2{0, 0}));
    EXPECT_NEAR(crate->position().x, 0, 1e-4f) << "nothing moves while time stands still";
    Time::SetTimeScale(1);
    // The finger does not move again, so the crate must be drawn by the distance still open and
    // not by fresh movement.
    Frames(60);
    EXPECT_TRUE(std::isfinite(crate->position().x));
    EXPECT_NEAR(crate->position().x, 0.8f, 0.05f) << "the pull resumes with time";
}

}  // namespace
}  // namespace grabtest
