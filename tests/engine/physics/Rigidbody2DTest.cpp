// Bodies and their transforms: write-back, following code moves, kinematic moves and the
// switch to kinematic, mass settings, and contacts read into a caller's buffer.
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include "PhysicsFixture.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Frame2D.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

class Rigidbody2DTest : public PhysicsTest {};

TEST_F(Rigidbody2DTest, ADynamicBodyFallsAndItsTransformFollowsEachStep) {
    Rigidbody2D* rb = BoxBody("box", {1, 5});
    Steps(50);  // one second
    // Box2D integrates velocity first: after n steps y drops g·dt²·n(n+1)/2.
    float expected = 5 - 9.81f * kStep * kStep * 50 * 51 / 2;
    // At 0.02 s a step the drop is 9.81 · 0.0004 · 1275 ≈ 5.003, which leaves the body near
    // -0.003. The textbook ½gt² gives 4.905 and would miss the tolerance by far.
    EXPECT_NEAR(rb->position().y, expected, 1e-3f);
    EXPECT_NEAR(rb->transform()->position().y, rb->position().y, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    EXPECT_FLOAT_EQ(rb->transform()->position().x, 1);
}

TEST_F(Rigidbody2DTest, AKinematicMoveLandsExactlyAtTheNextStepAndKeepsTheBodysOwnVelocity) {
    Rigidbody2D* rb = BoxBody("mover", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    // Both calls only record a target, and the next step carries out the two together.
    rb->MovePosition({3, 1});
    rb->MoveRotation(90);
    EXPECT_EQ(rb->position(), (Vec2{0, 0}));  // nothing happens before the step
    Steps(1);
    EXPECT_EQ(rb->position(), (Vec2{3, 1}));
    EXPECT_FLOAT_EQ(rb->rotation(), 90);
    EXPECT_NEAR(rb->transform()->position().x, 3, 1e-6f);
    EXPECT_NEAR(rb->transform()->rotation(), 90, 1e-4f);
    // The body covered three units in one step, yet its own velocity still reads zero. Were the
    // speed of the move left in it, the further steps below would carry the body past the target.
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    Steps(3);
    EXPECT_EQ(rb->position(), (Vec2{3, 1}));  // the move was one step only
}

TEST_F(Rigidbody2DTest, AKinematicMovePushesADynamicBodyInTheWay) {
    Floor();
    Rigidbody2D* box = BoxBody("box", {0, 0.5f});
    Rigidbody2D* pusher = BoxBody("pusher", {-1.2f, 0.5f}, {1, 1}, RigidbodyType2D::Kinematic);
    // Lets the box settle on the floor before the pusher, 0.2 away from it, starts to move.
    Steps(10);
    for (int i = 1; i <= 20; ++i) {
        // Each target is computed from the start position, so rounding does not add up. At i = 20
        // the pusher's centre is at -0.2 and its right face at 0.3.
        pusher->MovePosition({-1.2f + 0.05f * i, 0.5f});
        Steps(1);
    }
    // A box one unit wide touching that face has its centre at 0.8; 0.7 leaves some slack for
    // overlap in the solver.
    EXPECT_GT(box->position().x, 0.7f);
}

TEST_F(Rigidbody2DTest, SwitchingToKinematicStopsTheBodyWhereItIs) {
    Rigidbody2D* rb = BoxBody("box", {0, 10});
    rb->SetVelocity({2, 0});
    rb->SetAngularVelocity(45);
    Steps(10);
    // Read before the switch, so a jump caused by the switch itself would be noticed as well as
    // any drift after it.
    Vec2 at = rb->position();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(rb->angularVelocity(), 0);
    Steps(10);
    // Exact equality holds because a kinematic body takes no gravity and its velocities were just
    // cleared.
    EXPECT_EQ(rb->position(), at);
}

TEST_F(Rigidbody2DTest, ABodyFollowsItsTransformOrAParentMovedByCodeAndWakesUp) {
    Floor();
    GameObject* holder = Object("holder", {0, 0});
    Rigidbody2D* rb =
        BoxBody("box", {0, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic, holder->transform());
    // Two seconds at rest let the body fall asleep. The ASSERT matters: without a sleeping body
    // the wake-up checks below would prove nothing.
    Steps(100);
    ASSERT_TRUE(rb->IsSleeping());

    rb->transform()->SetPosition({2, 3, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 2, 1e-5f);
    EXPECT_LT(rb->position().y, 3);  // awake again: it falls
    EXPECT_FALSE(rb->IsSleeping());

    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    // Only the parent moves. The box keeps its local x of 2, so its world x becomes -4 + 2 = -2.
    holder->transform()->SetPosition({-4, 2, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, -2, 1e-5f);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(Rigidbody2DTest, SyncTransformsBringsAMovedBodyUpToDateBeforeTheStep) {
    Rigidbody2D* rb = BoxBody("box", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    rb->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);  // queries see the last step
    // Hands the moved transform to the body without advancing time, after which both position()
    // and the queries see the new place.
    Rigidbody2D::SyncTransforms();
    EXPECT_EQ(rb->position(), (Vec2{5, 0}));
    EXPECT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);
}

TEST_F(Rigidbody2DTest, UnderAMirroredParentTheTransformShowsTheBodysPose) {
    GameObject* mirror = Object("mirror", {0, 0});
    // The x axis is flipped, so the child's local x of 1 is -1 in the world.
    mirror->transform()->SetLocalScale({-1, 1, 1});
    Rigidbody2D* rb =
        BoxBody("spinner", {1, 0}, {1, 0.5f}, RigidbodyType2D::Dynamic, mirror->transform());
    rb->SetGravityScale(0);
    // The default angular drag of 0.05 would slow the spin, and the turn would fall short of 90 ·
    // 0.5 = 45 degrees.
    rb->SetAngularDrag(0);
    EXPECT_NEAR(rb->position().x, -1, 1e-6f);
    rb->SetAngularVelocity(90);
    rb->SetVelocity({1, 0});
    Steps(25);  // half a second: a 45 degree turn
    EXPECT_NEAR(rb->rotation(), 45, 1e-3f);
    Affine2D m = WorldAffine(rb->transform());
    // The angle is read from the world matrix, and the flip is checked beside it: writing the pose
    // back must give the right rotation without losing the mirroring.
    EXPECT_NEAR(FrameAngle(m) * 180 / 3.14159265f, 45, 1e-3f);
    EXPECT_TRUE(m.mirrored());
    EXPECT_NEAR(m.tx, rb->position().x, 1e-5f);
    // Velocity is in world axes and is not mirrored: -1 + 1 · 0.5 = -0.5.
    EXPECT_NEAR(rb->position().x, -0.5f, 1e-4f);
}

TEST_F(Rigidbody2DTest, ABodyCountsWholeTurnsAndKeepsThemWhenItsTransformIsMoved) {
    Rigidbody2D* rb = BoxBody("spinner", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    rb->SetAngularVelocity(360);
    // 75 steps of 0.02 s at 360 degrees a second make 540 degrees.
    Steps(75);  // 1.5 turns
    EXPECT_NEAR(rb->rotation(), 540, 1e-2f);
    // The transform need not count whole turns, so the two are compared as directions: 540 and 180
    // point the same way.
    EXPECT_NEAR(Mathf::DeltaAngle(rb->transform()->rotation(), 180), 0, 1e-2f);
    rb->SetAngularVelocity(0);
    // Moving the transform makes the body read its pose back. Taking the angle from there as it
    // stands could turn 540 into 180, so the body has to keep its own count.
    rb->transform()->SetPosition({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->rotation(), 540, 1e-2f);
}

TEST_F(Rigidbody2DTest, MassIsSpreadOverTheShapesAndACustomCentreOfMassTipsTheBody) {
    Rigidbody2D* rb = BoxBody("box", {0, 0}, {2, 1});
    EXPECT_FLOAT_EQ(rb->mass(), 1);
    EXPECT_NEAR(rb->inertia(), (4 + 1) / 12.0f, 1e-5f);  // m(w² + h²)/12
    rb->SetMass(3);
    // Inertia grows in proportion to mass: 3 · 5 / 12 = 1.25.
    EXPECT_NEAR(rb->inertia(), 3 * 5 / 12.0f, 1e-5f);
    // From here the mass comes from the shapes, and the 3 set by hand no longer counts.
    rb->SetUseAutoMass(true);
    EXPECT_FLOAT_EQ(rb->mass(), 2);  // density 1 × area 2
    rb->SetCenterOfMass({0, 0.1f});
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.1f, 1e-6f);
    // Parallel axes: moving the centre 0.1 away adds m·0.01.
    EXPECT_NEAR(rb->inertia(), 2 * 5 / 12.0f + 2 * 0.01f, 1e-5f);
    rb->ResetCenterOfMass();
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0, 1e-6f);
}

TEST_F(Rigidbody2DTest, ContactsAreReadIntoTheCallersBufferSeenFromTheBody) {
    GameObject* floor = Floor();
    // Starts 0.1 above its resting height and drops, so the contacts come from a real landing.
    Rigidbody2D* rb = BoxBody("box", {0, 0.6f});
    Steps(60);
    std::array<ContactPoint2D, 4> points{};
    int n = rb->GetContacts(points);
    ASSERT_EQ(n, 2);  // a box resting flat touches at two corners
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(points[i].collider, floor->GetComponent<Collider2D>());
        // `collider` is the other side of the contact, while `otherRigidbody` is the body that was
        // asked.
        EXPECT_EQ(points[i].otherRigidbody, rb);
        EXPECT_NEAR(points[i].normal.y, 1, 1e-4f);  // from the floor toward the box
        EXPECT_NEAR(points[i].point.y, 0, 0.02f);
    }
    std::array<ContactPoint2D, 1> one{};
    EXPECT_EQ(rb->GetContacts(one), 1);  // never more than the buffer holds
    // Given a buffer of colliders, the call reports each one once: the two corner points share the
    // floor, so the answer is 1.
    std::array<Collider2D*, 4> touched{};
    EXPECT_EQ(rb->GetContacts(touched), 1);
}

TEST_F(Rigidbody2DTest, ABodyOutOfTheWorldKeepsItsPlaceAndVelocityForItsReturn) {
    Rigidbody2D* rb = BoxBody("box", {0, 10});
    rb->SetGravityScale(0);
    rb->SetVelocity({1, 0});
    Steps(10);
    rb->gameObject()->SetActive(false);
    EXPECT_FALSE(rb->isSimulated());
    EXPECT_EQ(Physics2D::OverlapPoint(rb->position()), nullptr);
    // Time spent out of the world does not move the body: it left at 10 · 0.02 · 1 = 0.2 and must
    // come back there, not at 0.4.
    Steps(10);
    rb->gameObject()->SetActive(true);
    EXPECT_NEAR(rb->position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
    EXPECT_NE(Physics2D::OverlapPoint(rb->position()), nullptr);
}

}  // namespace
