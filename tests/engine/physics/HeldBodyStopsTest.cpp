// A kinematic touch body holds a dynamic box by a grab spring, and in the middle of a drag the
// box stops being able to move: it turns static or kinematic (a plug going into its socket),
// or it is destroyed and the spring falls back to the world. Neither end of the spring can
// move then; the spring must do nothing rather than poison the world with NaN, which would
// reach every body tied to the world.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <ostream>
#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SpringJoint2D.h"

using namespace engine;

namespace {

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

struct StopCase {
    const char* name;
    std::function<void(Rigidbody2D* box)> stop;
    bool boxStays;  // the box is still in the world afterwards
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class HeldBodyStopsTest : public PhysicsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(HeldBodyStopsTest, TheSpringBetweenTwoBodiesThatCannotMoveDoesNothing) {
    // A pendulum hinged to the world, away from the grab: it shares the world's ground body
    // with a spring that has fallen back to the world.
    Rigidbody2D* pendulum = BoxBody("pendulum", {10, -1}, {0.2f, 0.2f});
    auto* hinge = pendulum->gameObject()->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({0, 1});
    hinge->SetConnectedAnchor({10, 0});

    Rigidbody2D* touch = Body(Object("touch", {0, 0}), RigidbodyType2D::Kinematic);
    Rigidbody2D* box = BoxBody("box", {0.3f, 0}, {0.4f, 0.2f});
    auto* spring = touch->gameObject()->AddComponent<SpringJoint2D>();
    spring->SetDistance(0);
    spring->SetFrequency(10);
    spring->SetDampingRatio(1);
    spring->SetConnectedAnchor({-0.3f, 0});
    spring->SetConnectedBody(box);

    // A fast drag: the box is flying after the finger when it stops.
    Vec2 finger{0, 0};
    for (int i = 0; i < 10; ++i) {
        finger += Vec2{0.5f, 0.2f};
        touch->MovePosition(finger);
        Steps(1);
    }
    const Vec2 stoppedAt = box->position();
    ASSERT_GT(box->velocity().magnitude(), 20);

    // The same frame the box stops, the finger drags on.
    GetParam().stop(box);
    for (int i = 0; i < 30; ++i) {
        finger += Vec2{0.5f, -0.3f};
        touch->MovePosition(finger);
        Steps(1);
    }

    EXPECT_TRUE(Finite(touch->position()));
    EXPECT_NEAR(touch->position().x, finger.x, 1e-3f);
    EXPECT_NEAR(touch->position().y, finger.y, 1e-3f);
    EXPECT_TRUE(std::isfinite(touch->rotation()));
    EXPECT_TRUE(Finite(touch->velocity()));
    if (GetParam().boxStays) {
        EXPECT_NEAR(box->position().x, stoppedAt.x, 1e-4f);
        EXPECT_NEAR(box->position().y, stoppedAt.y, 1e-4f);
        EXPECT_TRUE(std::isfinite(box->rotation()));
    }
    // The world's ground body is untouched: the pendulum still hangs from its hinge.
    EXPECT_TRUE(Finite(pendulum->position()));
    EXPECT_NEAR(pendulum->position().x, 10, 0.05f);
    EXPECT_NEAR(pendulum->position().y, -1, 0.05f);

    // Once the box can move again the spring pulls it to the finger.
    if (GetParam().boxStays) {
        box->SetBodyType(RigidbodyType2D::Dynamic);
        box->SetDrag(5);
        Steps(200);
        Vec3 grabPoint = box->transform()->TransformPoint({-0.3f, 0, 0});
        EXPECT_NEAR(grabPoint.x, finger.x, 0.05f);
        EXPECT_NEAR(grabPoint.y, finger.y, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, HeldBodyStopsTest,
    ::testing::Values(
        StopCase{"TurnedStatic", [](Rigidbody2D* b) { b->SetBodyType(RigidbodyType2D::Static); },
                 true},
        StopCase{"TurnedKinematic",
                 [](Rigidbody2D* b) { b->SetBodyType(RigidbodyType2D::Kinematic); }, true},
        StopCase{"Destroyed", [](Rigidbody2D* b) { DestroyImmediate(b->gameObject()); }, false}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

}  // namespace
