// Values Box2D cannot take (it asserts on them and aborts the game) never reach it: the
// physics layer logs an error naming the object, leaves the value or the object out, and
// the world goes on stepping.
#include <gmock/gmock.h>
#include <cmath>
#include <functional>
#include <limits>
#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SpringJoint2D.h"

using namespace engine;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN compares unequal to every value, itself included, so the tests below look at std::isfinite,
// the old value or the logged text, never at equality with what was passed in.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class PhysicsLimitsTest : public PhysicsTest {
protected:
    // A body that must keep falling normally whatever happens to the others.
    Rigidbody2D* Witness() { return BoxBody("witness", {50, 10}); }
    // Finiteness is checked on its own because minus infinity would pass the comparison. 10 is the
    // height Witness() starts at, so call this only after at least one step.
    void ExpectWitnessFell(Rigidbody2D* witness) {
        EXPECT_TRUE(std::isfinite(witness->position().y));
        EXPECT_LT(witness->position().y, 10);
    }
};

TEST_F(PhysicsLimitsTest, ABodyPlacedBeyondTheWorldStaysOutOfItWithItsCollidersAndTheWorldGoesOn) {
    Rigidbody2D* witness = Witness();
    struct Case {
        const char* name;
        Vec2 position;
        Vec3 scale;
    } cases[] = {
        {"far", {3.5e30f, 0}, {1, 1, 1}},
        {"huge", {0, 0}, {3e30f, 1, 1}},
        {"nan", {kNaN, 0}, {1, 1, 1}},
    };
    // Each row spoils one thing: a finite but enormous x, a finite but enormous width, and a NaN
    // coordinate.
    for (auto& c : cases) {
        GameObject* go = Object(c.name, c.position);
        // Scale and position are set before Body() adds the component, so the body meets the bad
        // values when it is created, not as a later move.
        go->transform()->SetLocalScale(c.scale);
        Rigidbody2D* rb = Body(go);
        BoxCollider2D* box = Box(go);
        EXPECT_FALSE(rb->isSimulated()) << c.name;
        EXPECT_FALSE(box->isSimulated()) << c.name;
        // The newest error is read after both components were added, and it must still be the one
        // about the body: its collider is left out without a later error of its own.
        EXPECT_THAT(
            log.Messages(LogLevel::Error).back(),
            ::testing::AllOf(::testing::HasSubstr(c.name),
                             ::testing::HasSubstr("the body stays out of the physics world")));
    }
    // A collider with no Rigidbody2D on its object takes another path and has its own wording in
    // the log.
    GameObject* scenery = Object("scenery", {0, 1e30f});
    EXPECT_FALSE(Box(scenery)->isSimulated());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the collider stays out of it"));
    Steps(10);
    ExpectWitnessFell(witness);
}

TEST_F(PhysicsLimitsTest, ValuesCodeGivesABodyOrColliderBeyondWhatBox2DTakesAreRefused) {
    Rigidbody2D* rb = BoxBody("crate", {0, 5});
    BoxCollider2D* box = rb->GetComponent<BoxCollider2D>();
    // `set` makes the bad call and `unchanged` tells whether the old state survived it. Settings
    // with a known start value are compared with it exactly, such as angularDrag with 0.05;
    // velocities and positions need only stay finite.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<bool()> unchanged;
    } cases[] = {
        {"drag", [&] { rb->SetDrag(-1); }, [&] { return rb->drag() == 0; }},
        {"angularDrag", [&] { rb->SetAngularDrag(kNaN); },
         [&] { return rb->angularDrag() == 0.05f; }},
        {"gravityScale", [&] { rb->SetGravityScale(kInf); },
         [&] { return rb->gravityScale() == 1; }},
        {"mass", [&] { rb->SetMass(-2); }, [&] { return rb->mass() == 1; }},
        {"velocity",
         [&] {
             // 3e38 still fits in a float, whose largest value is about 3.4e38, so a test for
             // infinity and NaN alone would let this one through.
             rb->SetVelocity({0, 3e38f});
         },
         [&] { return std::isfinite(rb->velocity().y); }},
        {"angularVelocity", [&] { rb->SetAngularVelocity(kInf); },
         [&] { return std::isfinite(rb->angularVelocity()); }},
        {"position",
         [&] {
             rb->SetPosition({kNaN, 0});
         },
         [&] { return std::isfinite(rb->position().x); }},
        {"MovePosition",
         [&] {
             // Also finite, but too far out for a target. A refused move must not count as a
             // pending one either, hence the look at movedThisStep().
             rb->MovePosition({1e30f, 0});
         },
         [&] { return !rb->movedThisStep(); }},
        {"force",
         [&] {
             rb->AddForce({kInf, 0});
         },
         [&] { return std::isfinite(rb->velocity().x); }},
        {"torque", [&] { rb->AddTorque(kNaN, ForceMode2D::Impulse); },
         [&] { return std::isfinite(rb->angularVelocity()); }},
        {"density", [&] { box->SetDensity(-1); }, [&] { return box->density() == 1; }},
        {"friction", [&] { box->SetFriction(kNaN); }, [&] { return box->friction() == 0.4f; }},
        {"offset",
         [&] {
             box->SetOffset({0, kInf});
         },
         [&] { return box->offset() == Vec2(); }},
    };
    for (auto& c : cases) {
        // Counting before and after shows that one refused call logs exactly one error. The count
        // is an ASSERT because the next check reads the newest message, which would otherwise
        // belong to an earlier row.
        int before = log.Count(LogLevel::Error);
        c.set();
        EXPECT_TRUE(c.unchanged()) << c.what;
        ASSERT_EQ(log.Count(LogLevel::Error), before + 1) << c.what;
        // The setting's name has to stand alone between ": " and a space, so a longer name that
        // merely contains it does not match.
        EXPECT_THAT(log.Messages(LogLevel::Error).back(),
                    ::testing::AllOf(::testing::HasSubstr("crate"),
                                     ::testing::HasSubstr(std::string(": ") + c.what + " "),
                                     ::testing::HasSubstr("is refused")));
    }
    // All the refused values are tried on the same body before it steps, so anything that slipped
    // through would show up here.
    Steps(10);
    EXPECT_TRUE(rb->isSimulated());
    EXPECT_LT(rb->position().y, 5) << "the body goes on falling with its old settings";
}

TEST_F(PhysicsLimitsTest, ATransformMovedByCodeBeyondTheWorldLeavesTheBodyWhereItWas) {
    Rigidbody2D* rb = BoxBody("crate", {0, 5});
    Steps(1);
    float y = rb->position().y;
    // Only the transform changes here. The body takes the move over during the next step, which is
    // why the error is looked for after Steps(1).
    rb->transform()->SetPosition({0, 1e30f, 0});
    Steps(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the body stays where it was"));
    EXPECT_TRUE(std::isfinite(rb->position().y));
    // The body may keep falling from its old place, but it must not have jumped up towards 1e30.
    EXPECT_LE(rb->position().y, y);
    GameObject* scenery = Object("wall", {3, 0});
    Box(scenery);
    // This step runs with the wall at a valid place, so there is a good position for its shape to
    // keep when the transform goes to infinity.
    Steps(1);
    scenery->transform()->SetPosition({kInf, 0, 0});
    Steps(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "its shape stays where it was"));
}

TEST_F(PhysicsLimitsTest, ShapesAndJointsBeyondTheWorldAreLeftOutAndJointSettingsChecked) {
    Rigidbody2D* witness = Witness();
    // The position is fine and only the box is 1e30 wide, so the body joins the world and just its
    // collider is left out, with a warning in place of an error.
    Rigidbody2D* big = BoxBody("big", {0, 5}, {1e30f, 1});
    EXPECT_TRUE(big->isSimulated());
    EXPECT_FALSE(big->GetComponent<BoxCollider2D>()->isSimulated());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a shape reaches beyond"));

    Rigidbody2D* own = BoxBody("own", {0, 0});
    auto* hinge = own->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({kNaN, 0});
    // One bad number refuses the whole pair, although 10 would be valid by itself. The log prints
    // both numbers as they were given.
    hinge->SetLimits({kNaN, 10});
    hinge->SetMotor({kInf, 10});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "anchor (nan, 0) is refused"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "limits (nan, 10) is refused"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "motor (inf, 10) is refused"));
    // Refusing the settings does not cost the joint itself: it is connected with what it had
    // before.
    EXPECT_TRUE(hinge->isConnected());
    auto* spring = BoxBody("springy", {2, 0})->gameObject()->AddComponent<SpringJoint2D>();
    spring->SetFrequency(-1);
    spring->SetDistance(kInf);
    EXPECT_EQ(spring->frequency(), 1) << "the default stays";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "frequency -1 is refused"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "distance inf is refused"));
    Steps(10);
    ExpectWitnessFell(witness);
}

}  // namespace
