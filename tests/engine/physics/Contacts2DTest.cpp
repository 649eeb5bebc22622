// Contact and trigger calls: enter, stay and exit exactly once each by body-type pair, the
// switch to kinematic inside a trigger, deactivation, what a collision call carries, who
// hears it, and relaying a contact to another object by name.
#include <gtest/gtest.h>
#include <cmath>
#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

// Moves bodies into, out of and onto other colliders and counts the calls that a ContactLog on
// each object recorded. Trigger and Ball build the two sides, each with its own log, so that a
// test can compare what both were told. Enters and stays are read after steps, while exits caused
// by switching something off are read straight away. Counts run on through a test, so later checks
// include the earlier calls.
class Contacts2DTest : public PhysicsTest {
protected:
    // A trigger box of 2 x 2 at the origin, on a body of the given type (none: scenery).
    BoxCollider2D* Trigger(const char* bodyType) {
        GameObject* go = Object("trigger", {0, 0});
        // Compared as strings, since == on two char pointers would compare addresses. A word that
        // matches neither leaves the object without a body.
        if (std::string(bodyType) == "static") Body(go, RigidbodyType2D::Static);
        if (std::string(bodyType) == "kinematic") Body(go, RigidbodyType2D::Kinematic);
        BoxCollider2D* box = Box(go, {2, 2});
        box->SetIsTrigger(true);
        go->AddComponent<ContactLog>();
        return box;
    }
    Rigidbody2D* Ball(Vec2 at, RigidbodyType2D type) {
        GameObject* go = Object("ball", at);
        Rigidbody2D* rb = Body(go, type);
        // Without gravity a dynamic ball keeps to a straight line, so the same path works for
        // dynamic and kinematic balls.
        rb->SetGravityScale(0);
        go->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        go->AddComponent<ContactLog>();
        return rb;
    }
    static ContactLog* LogOf(Component* c) { return c->GetComponent<ContactLog>(); }
};

TEST_F(Contacts2DTest, EachBodyTypePairEntersAndLeavesATriggerExactlyOnce) {
    struct Case {
        const char* mover;  // what passes through
        RigidbodyType2D type;
        const char* triggerBody;  // what the trigger sits on
        bool moverIsTrigger;      // the trigger moves over a plain collider instead
    };
    // Box2D makes contacts only where at least one body is dynamic, so in the last three cases the
    // overlap has to be found in another way and still give the same calls.
    const Case cases[] = {
        {"dynamic body through a static trigger", RigidbodyType2D::Dynamic, "none", false},
        {"dynamic body through a trigger on a static body", RigidbodyType2D::Dynamic, "static",
         false},
        {"dynamic body through a kinematic trigger", RigidbodyType2D::Dynamic, "kinematic", false},
        {"kinematic body through a static trigger", RigidbodyType2D::Kinematic, "none", false},
        {"kinematic body through a kinematic trigger", RigidbodyType2D::Kinematic, "kinematic",
         false},
        {"kinematic trigger over static scenery", RigidbodyType2D::Kinematic, "none", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mover);
        BoxCollider2D* trigger = Trigger(c.triggerBody);
        Rigidbody2D* ball = Ball({-2, 0}, c.type);
        // Only the roles are swapped: the ball becomes the trigger and the box a plain collider.
        // The calls expected on both sides stay the same.
        if (c.moverIsTrigger) {
            trigger->SetIsTrigger(false);
            ball->GetComponent<Collider2D>()->SetIsTrigger(true);
        }
        ball->SetVelocity({2, 0});
        Steps(120);  // in and out again
        // The ball touches the box while its centre is within 1 + 0.2 = 1.2 of the origin. Beyond
        // 2.5 it is well clear, so a missing exit can't be blamed on a ball that is still inside.
        ASSERT_GT(ball->position().x, 2.5f);
        for (ContactLog* log : {LogOf(trigger), LogOf(ball)}) {
            EXPECT_EQ(log->Count("TriggerEnter"), 1);
            EXPECT_EQ(log->Count("TriggerExit"), 1);
            EXPECT_GT(log->Count("TriggerStay"), 20);
            // An overlap with a trigger must not be reported as a collision as well.
            EXPECT_EQ(log->Count("CollisionEnter"), 0);
        }
        EXPECT_EQ(LogOf(trigger)->First("TriggerEnter")->other, ball->GetComponent<Collider2D>());
        EXPECT_EQ(LogOf(ball)->First("TriggerEnter")->other, trigger);
        // Both sides go, so the next case starts with nothing left at the origin.
        DestroyImmediate(trigger->gameObject());
        DestroyImmediate(ball->gameObject());
    }
}

TEST_F(Contacts2DTest, ABodyTurnedKinematicInsideATriggerStaysInsideUntilItLeaves) {
    BoxCollider2D* trigger = Trigger("none");
    ContactLog* log = LogOf(trigger);
    Rigidbody2D* ball = Ball({-2, 0}, RigidbodyType2D::Dynamic);
    ball->SetVelocity({2, 0});
    Steps(50);  // inside
    ASSERT_EQ(log->Count("TriggerEnter"), 1);
    ball->SetBodyType(RigidbodyType2D::Kinematic);  // Box2D drops the pair here
    // Taken after the switch, so that the next ten steps must add exactly one stay each; a gap of
    // even one step while the pair is handed over would show.
    int stays = log->Count("TriggerStay");
    Steps(10);
    EXPECT_EQ(log->Count("TriggerExit"), 0);
    EXPECT_EQ(log->Count("TriggerStay"), stays + 10);

    // The moves go 0.3 at a time up to x = 3. The ball is out once its centre passes 1.2, which
    // the fifth move, to 1.5, does.
    for (int i = 1; i <= 10; ++i) {  // carried out by kinematic moves
        ball->MovePosition({0.3f * i, 0});
        Steps(1);
    }
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    // From 2.7 back down to 0, so the ball ends at the trigger's centre and a second enter is due.
    for (int i = 1; i <= 10; ++i) {  // and back in
        ball->MovePosition({3 - 0.3f * i, 0});
        Steps(1);
    }
    EXPECT_EQ(log->Count("TriggerEnter"), 2);
    // Box2D can pair the two again from here on, and that new contact must be taken as the old
    // overlap going on, not as a third enter.
    ball->SetBodyType(RigidbodyType2D::Dynamic);  // dynamic again, still inside
    Steps(10);
    EXPECT_EQ(log->Count("TriggerEnter"), 2);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    // Upward this time, so the last exit comes from a dynamic body's own motion and not from a
    // kinematic move.
    ball->SetVelocity({0, 3});
    Steps(50);
    EXPECT_EQ(log->Count("TriggerEnter"), 2);
    EXPECT_EQ(log->Count("TriggerExit"), 2);
    EXPECT_EQ(LogOf(ball)->Count("TriggerExit"), 2);
}

TEST_F(Contacts2DTest, LeavingTheWorldRaisesTheExitsOnceAndReturningEntersAgain) {
    BoxCollider2D* trigger = Trigger("none");
    trigger->transform()->SetPosition({0, 5, 0});
    // The ball starts at the trigger's centre and, with no gravity, stays there; the box starts on
    // the floor. Both pairs thus touch from the first steps without anything moving.
    Rigidbody2D* ball = Ball({0, 5}, RigidbodyType2D::Dynamic);
    GameObject* floor = Floor();
    floor->AddComponent<ContactLog>();
    Rigidbody2D* box = BoxBody("box", {5, 0.5f});
    Steps(5);
    ASSERT_EQ(LogOf(trigger)->Count("TriggerEnter"), 1);
    ASSERT_EQ(LogOf(floor->transform())->Count("CollisionEnter"), 1);

    ball->gameObject()->SetActive(false);
    box->gameObject()->SetActive(false);
    EXPECT_EQ(LogOf(trigger)->Count("TriggerExit"), 1);  // at once, from the other side
    EXPECT_EQ(LogOf(floor->transform())->Count("CollisionExit"), 1);
    EXPECT_EQ(LogOf(ball)->Count("TriggerExit"), 0);  // the leaving side is inactive
    // The exits were already given at the switch. The following steps, which find the pairs gone,
    // must not report them again.
    Steps(5);
    EXPECT_EQ(LogOf(trigger)->Count("TriggerExit"), 1);
    EXPECT_EQ(LogOf(floor->transform())->Count("CollisionExit"), 1);

    ball->gameObject()->SetActive(true);
    box->gameObject()->SetActive(true);
    // Both come back at the place they left, already touching, and that counts as a new enter for
    // each side.
    Steps(1);
    EXPECT_EQ(LogOf(trigger)->Count("TriggerEnter"), 2);
    EXPECT_EQ(LogOf(ball)->Count("TriggerEnter"), 2);
    EXPECT_EQ(LogOf(floor->transform())->Count("CollisionEnter"), 2);

    // A trigger that leaves tells the bodies inside.
    trigger->SetEnabled(false);
    // This is the ball's first exit, as it heard nothing when it was itself switched off. The
    // trigger's count stays at the 1 from that time: the side whose collider leaves isn't told,
    // even though its object is still active.
    EXPECT_EQ(LogOf(ball)->Count("TriggerExit"), 1);
    EXPECT_EQ(LogOf(trigger)->Count("TriggerExit"), 1);
}

TEST_F(Contacts2DTest, ACollisionEnterCarriesTheImpactSeenFromEachSide) {
    GameObject* floor = Floor();
    ContactLog* floorLog = floor->AddComponent<ContactLog>();
    // With a radius of 0.2 the ball's lowest point is at y = 2, which makes the fall to the floor
    // 2 units.
    GameObject* go = Object("ball", {0, 2.2f});
    Rigidbody2D* ball = Body(go);
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.2f);
    ContactLog* ballLog = go->AddComponent<ContactLog>();
    Steps(80);
    ASSERT_EQ(ballLog->Count("CollisionEnter"), 1);
    // This refers to an entry inside the log, so it is read before further steps add more entries.
    const Collision2D& hit = ballLog->First("CollisionEnter")->collision;
    // The speed after a fall of h is sqrt(2 * g * h), here sqrt(39.24), about 6.26. The ball moves
    // at -6.26 and the floor at 0, so the other side's velocity minus its own is +6.26 for the
    // ball and -6.26 for the floor. The tolerance of 0.3 allows for the fall being made in steps.
    float impact = std::sqrt(2 * 9.81f * 2);  // falling 2 units
    // In a call, collider and rigidbody are the other party, and otherCollider and otherRigidbody
    // are the receiver's own. The floor has no body, so rigidbody is null here.
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider2D>());
    EXPECT_EQ(hit.otherCollider, circle);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.otherRigidbody, ball);
    EXPECT_EQ(hit.gameObject(), floor);
    // Before the step resolved it: the floor coming up at the ball.
    EXPECT_NEAR(hit.relativeVelocity.y, impact, 0.3f);
    ASSERT_GE(hit.contactCount, 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-4f);  // from the floor toward the ball
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.02f);

    // The same impact told to the floor: the parties are exchanged, and both the velocity and the
    // normal change sign.
    const Collision2D& seen = floorLog->First("CollisionEnter")->collision;
    EXPECT_EQ(seen.collider, circle);
    EXPECT_EQ(seen.rigidbody, ball);
    EXPECT_NEAR(seen.relativeVelocity.y, -impact, 0.3f);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1, 1e-4f);

    int stays = ballLog->Count("CollisionStay");
    Steps(10);
    EXPECT_EQ(ballLog->Count("CollisionStay"), stays + 10);  // every step while touching
    // The latest stay has the velocity of its own step, near zero for a ball at rest, and not the
    // one from the impact.
    EXPECT_NEAR(ballLog->entries.back().collision.relativeVelocity.y, 0, 0.05f);
}

TEST_F(Contacts2DTest, CallsOfAChildColliderReachItsObjectAndTheBodysObject) {
    Floor();
    GameObject* root = Object("root", {0, 1});
    // The root has a body but no collider, so any call it gets must come from the foot's.
    Body(root);
    ContactLog* rootLog = root->AddComponent<ContactLog>();
    GameObject* foot = Object("foot", {0, -0.5f}, 0, root->transform());
    Box(foot, {0.5f, 0.2f});
    ContactLog* footLog = foot->AddComponent<ContactLog>();
    Steps(60);
    EXPECT_EQ(rootLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(footLog->Count("CollisionEnter"), 1);
    // Although the root receives the call, its own side is named as the foot's collider, which
    // tells which part was hit.
    EXPECT_EQ(rootLog->First("CollisionEnter")->collision.otherCollider,
              foot->GetComponent<Collider2D>());
}

TEST_F(Contacts2DTest, AContactIsRelayedToAnotherObjectByName) {
    GameObject* target = Object("target", {0, 0});
    ContactLog* receiver = target->AddComponent<ContactLog>();
    BoxCollider2D* other = Box(Object("other", {3, 0}));
    // Built by hand with only the collider set, since relaying needs no real contact in the world.
    Collision2D c;
    c.collider = other;

    // The result is the number of receivers called. The collider in the log comes from c.collider;
    // the trigger version below is given it directly.
    EXPECT_EQ(Physics2D::SendCollisionMessage(target, "OnCollisionEnter2D", c), 1);
    ASSERT_EQ(receiver->Count("CollisionEnter"), 1);
    EXPECT_EQ(receiver->First("CollisionEnter")->other, other);
    EXPECT_EQ(Physics2D::SendTriggerMessage(target, "OnTriggerExit2D", other), 1);
    EXPECT_EQ(receiver->Count("TriggerExit"), 1);
    // A data-callable method by its name gets the touched collider.
    EXPECT_EQ(Physics2D::SendCollisionMessage(target, "Hit", c), 1);
    ASSERT_EQ(receiver->Count("Hit"), 1);
    EXPECT_EQ(receiver->First("Hit")->other, other);
    // No receiver: no call, no error.
    EXPECT_EQ(Physics2D::SendTriggerMessage(target, "NoSuchMethod", other), 0);
    // A disabled component isn't called and isn't counted, although it has the method.
    receiver->SetEnabled(false);
    EXPECT_EQ(Physics2D::SendTriggerMessage(target, "Hit", other), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
