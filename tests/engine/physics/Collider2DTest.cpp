// Colliders: which body they belong to, their shapes in the object's space (offset,
// rotation, scale, mirror, concave outlines), layers, and the point and circle queries.
#include <gtest/gtest.h>
#include <array>
#include "PhysicsFixture.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;

namespace {

// Places colliders in a physics world and finds out where their shapes really are by point and
// circle queries, or by letting bodies fall on them. Queries right after creation, with no step
// between, already see new colliders. Moves and scale changes made later are followed by a step
// before they are checked. Refused shapes and bad settings are checked through the messages they
// log.
class Collider2DTest : public PhysicsTest {};

TEST_F(Collider2DTest, APointQueryFindsABodyWithinItsColliderAndNotBesideIt) {
    struct Case {
        const char* what;
        float rotation;
        Vec2 offset;
        Vec2 point;
        bool found;
    };
    // The box is 1 x 1 around (2, 0), so it ends at x = 2.5. Turned by 45 degrees its corner
    // reaches 2 + 0.707, which takes in 2.65, while (0.45, 0.45) from the centre falls outside
    // because 0.45 + 0.45 is more than 0.707. With the offset it spans x from 2.5 to 3.5.
    const Case cases[] = {
        {"inside near a corner", 0, {0, 0}, {2.45f, 0.45f}, true},
        {"just beside the edge", 0, {0, 0}, {2.55f, 0}, false},
        {"beside, but inside the turned box", 45, {0, 0}, {2.65f, 0}, true},
        {"a corner's place, outside the turned box", 45, {0, 0}, {2.45f, 0.45f}, false},
        {"in the offset box", 0, {1, 0}, {3.4f, 0}, true},
        {"where the box would be without its offset", 0, {1, 0}, {2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = Object("box", {2, 0}, c.rotation);
        Body(go, RigidbodyType2D::Kinematic);
        Box(go)->SetOffset(c.offset);
        std::array<Collider2D*, Physics2D::kQueryBufferSize> results{};
        int n = Physics2D::OverlapPointNonAlloc(c.point, results);
        EXPECT_EQ(n, c.found ? 1 : 0);
        if (n) {
            EXPECT_EQ(results[0]->attachedRigidbody(), go->GetComponent<Rigidbody2D>());
        }
        // The collider's own test must agree with the query through the world.
        EXPECT_EQ(go->GetComponent<Collider2D>()->OverlapPoint(c.point), c.found);
        // Each case uses the same place, so a box left behind would be counted in the next one.
        DestroyImmediate(go);
    }
}

TEST_F(Collider2DTest, TheFixedQueryBufferIsFilledAndNeverOverrun) {
    // The stack must hold at least kQueryBufferSize boxes, or the buffer would not fill and the
    // count below would be smaller.
    for (int i = 0; i < 40; ++i) Box(Object("stack", {0, 0}));
    // One slot more than the span covers: a write past the end of the span would land there and
    // show as non-null.
    std::array<Collider2D*, Physics2D::kQueryBufferSize + 1> results{};
    std::span<Collider2D*> buffer(results.data(), Physics2D::kQueryBufferSize);
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, buffer), Physics2D::kQueryBufferSize);
    EXPECT_EQ(results.back(), nullptr);
}

TEST_F(Collider2DTest, AChildColliderBelongsToTheNearestBodyAboveIt) {
    GameObject* root = Object("root", {0, 0});
    Rigidbody2D* rootBody = Body(root, RigidbodyType2D::Kinematic);
    GameObject* arm = Object("arm", {2, 0}, 0, root->transform());
    BoxCollider2D* armBox = Box(arm);
    GameObject* hand = Object("hand", {1, 0}, 0, arm->transform());
    Rigidbody2D* handBody = Body(hand, RigidbodyType2D::Kinematic);
    GameObject* finger = Object("finger", {0.5f, 0}, 0, hand->transform());
    BoxCollider2D* fingerBox = Box(finger, {0.2f, 0.2f});
    BoxCollider2D* scenery = Box(Object("rock", {-3, 0}));

    // The search goes up from the collider's own object and stops at the first body: the arm has
    // none and gets the root's, while the finger gets the hand's and not the root's farther up.
    EXPECT_EQ(armBox->attachedRigidbody(), rootBody);
    EXPECT_EQ(fingerBox->attachedRigidbody(), handBody);
    EXPECT_EQ(scenery->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 0}), scenery);  // static scenery is queried too

    // The arm's collider moves with the root body.
    rootBody->MovePosition({0, 4});
    // MovePosition is carried out by the step. The arm keeps its distance of (2, 0) from the root,
    // so it ends at (2, 4) and leaves its old place empty.
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 4}), armBox);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
}

TEST_F(Collider2DTest, ACollidersShapeFollowsScaleAndAMirrorOfItsHierarchy) {
    GameObject* mirror = Object("mirror", {0, 0});
    mirror->transform()->SetLocalScale({-2, 1, 1});
    GameObject* go = Object("box", {0, 0}, 0, mirror->transform());
    Body(go, RigidbodyType2D::Kinematic);
    Box(go, {1, 1})->SetOffset({1, 0});
    // Offset (1, 0) under a scale of -2: the box spans x from -3 to -1.
    EXPECT_NE(Physics2D::OverlapPoint({-2.9f, 0}), nullptr);
    // With the sign of the scale lost, the box would span x from 1 to 3 and be found here. The
    // next point lies just past the mirrored box's inner end at -1.
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.9f, 0}), nullptr);
    Rect b = go->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.xMin(), -3, 0.02f);
    EXPECT_NEAR(b.xMax(), -1, 0.02f);
    // Changing the scale by code rebuilds the shape at the next step.
    mirror->transform()->SetLocalScale({1, 1, 1});
    Steps(1);
    // At scale 1 the box spans x from 0.5 to 1.5; the middle of the old shape, -2, must be empty.
    EXPECT_NE(Physics2D::OverlapPoint({1.4f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-2, 0}), nullptr);
}

TEST_F(Collider2DTest, AConcavePolygonKeepsItsNotchAndAnEdgeHasNoInside) {
    GameObject* go = Object("ell", {0, 0});
    // An L: the square (1..2, 1..2) is the notch.
    go->AddComponent<PolygonCollider2D>()->SetPoints(
        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // One point in each arm of the L, so that a shape with only part of the outline fails.
    EXPECT_NE(Physics2D::OverlapPoint({1.5f, 0.5f}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({0.5f, 1.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);

    GameObject* ground = Object("ground", {0, -5});
    auto* edge = ground->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-5, 0}, {5, 0}});
    // The point lies exactly on the line and still finds nothing, as a line encloses no area.
    EXPECT_EQ(Physics2D::OverlapPoint({0, -5}), nullptr);
    auto* ball = Object("ball", {0, -3})->AddComponent<CircleCollider2D>();
    Rigidbody2D* rb = Body(ball->gameObject());
    // The edge can't be found by a point, but it still stops bodies: the ball's centre comes to
    // rest its radius of 0.5 above y = -5.
    Steps(100);
    EXPECT_NEAR(rb->position().y, -4.5f, 0.02f);  // resting on the edge
}

TEST_F(Collider2DTest, SceneryMovedByCodeWakesTheBodiesItLeavesOrReaches) {
    GameObject* shelf = Object("shelf", {0, -0.5f});
    Box(shelf, {4, 1});
    Rigidbody2D* box = BoxBody("box", {0, 0.5f});
    GameObject* trigger = Object("trigger", {10, 0.5f});
    Box(trigger, {2, 2})->SetIsTrigger(true);
    ContactLog* log = trigger->AddComponent<ContactLog>();
    Steps(100);
    // The sleep is the precondition of the whole test: a box still awake would notice both moves
    // by itself.
    ASSERT_TRUE(box->IsSleeping());

    trigger->transform()->SetPosition({0, 0.5f, 0});  // over the sleeping box
    Steps(1);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    shelf->transform()->SetPosition({10, -0.5f, 0});  // away from under it
    // The box stood on the shelf's top at y = 0 with its centre at 0.5, so a centre below 0 means
    // it woke and fell.
    Steps(30);
    EXPECT_LT(box->position().y, 0);
}

TEST_F(Collider2DTest, ShapesThePhysicsEngineCannotTakeAreLeftOutWithAWarning) {
    GameObject* go = Object("flat", {0, 0});
    // A height of 0 leaves no area. The collider component stays on the object but has no shape in
    // the world, and the warning names the object.
    Box(go, {1, 0});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "flat"));
    EXPECT_FALSE(go->GetComponent<Collider2D>()->isSimulated());
    go->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "at least 3 points"));
}

TEST_F(Collider2DTest, ADisabledColliderIsOutOfTheWorldAndTriggersAreQueriedToo) {
    BoxCollider2D* box = Box(Object("box", {0, 0}));
    box->SetIsTrigger(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    // The box ends at x = 0.5. The circle reaches back to 0.9 - 0.45 = 0.45 and touches it; from
    // 1.1 it reaches only 0.65.
    EXPECT_EQ(Physics2D::OverlapCircle({0.9f, 0}, 0.45f), box);
    EXPECT_EQ(Physics2D::OverlapCircle({1.1f, 0}, 0.45f), nullptr);
    // No step is run after either switch, so the query must see the change at once.
    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    box->SetEnabled(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
}

TEST_F(Collider2DTest, LayersThatIgnoreEachOtherPassThroughAndQueriesFilterByMask) {
    ProjectSettings settings = ProjectSettings::Get();
    // A layer's number is its place in this list: Default 0, Props 1, Ghosts 2. The pair below
    // therefore forbids contacts between layers 1 and 2.
    settings.layers = {"Default", "Props", "Ghosts"};
    settings.raw["physics"]["ignoreLayerCollisions"] =
        Json::array({Json::array({"Props", "Ghosts"})});
    ProjectSettings::Set(settings);

    GameObject* floor = Floor();
    // The layer is set after the floor was made, and the same holds for the ghost below, so the
    // world must heed a layer given to an existing object.
    floor->layer = 2;
    Rigidbody2D* ghost = BoxBody("ghost", {0, 2});
    ghost->gameObject()->layer = 1;
    Rigidbody2D* solid = BoxBody("solid", {3, 2});
    Steps(100);
    // The ghost falls through the floor, while the solid box, on layer 0, rests with its centre
    // half its height above it. This shows that the floor itself still works.
    EXPECT_LT(ghost->position().y, -5);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);

    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(1, 2));
    // The mask has one bit for each layer: bit 0 lets the solid box through, bit 2 alone hides it.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0.5f}, 1 << 0), solid->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0.5f}, 1 << 2), nullptr);
}

TEST_F(Collider2DTest, ABadCollisionMatrixEntryIsAnErrorNamingIt) {
    ProjectSettings settings = ProjectSettings::Get();
    settings.layers = {"Default"};
    settings.raw["physics"]["ignoreLayerCollisions"] =
        Json::array({Json::array({"Default", "Nope"})});
    ProjectSettings::Set(settings);
    Box(Object("box", {0, 0}));
    // The message gives the index of the bad pair and only the name that is missing from the list;
    // 'Default' is known and not complained about.
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "physics.ignoreLayerCollisions[0]: no layer named 'Nope'"));
}

}  // namespace
