// Force fields and the small helpers around them: a field leaves the view alone and pushes
// what has left it back along its right axis, never an ignored body; start positions come
// back for the objects that are still there; an object rides a joint's connected anchor;
// trigger entries reach another object; the editor aid removes itself.
#include "engine/physics/BoxCollider2D.h"
#include "game/joints/FollowConnectedBody.h"
#include "game/joints/FollowConnectedInEditor.h"
#include "game/joints/ForceField.h"
#include "game/joints/JointTestSupport.h"
#include "game/joints/SaveStartPositions.h"
#include "game/joints/TriggerForwarder2D.h"
#include "game/props/TriggerEvent.h"

using namespace engine;
using game::ForceField;

namespace {

// The fixture adds two helpers to the shared joint world: one lays the field over the middle of
// the scene, the other turns viewport fractions into world x. Tests place bodies by those
// fractions, so they hold whatever width the camera shows.
class ForceFieldTest : public jointtest::JointTest {
protected:
    // A wide static trigger area at the origin, its right axis turned by `angle`.
    ForceField* Field(float angle = 0) {
        // The box is 400 wide and 4 high, so it covers x from -200 to 200 and y from -2 to 2.
        // Bodies must be placed inside that area, or a missing push would prove nothing.
        Rigidbody2D* area = Box("Field", {0, 0}, {400, 4}, 0, RigidbodyType2D::Static);
        area->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        area->transform()->SetRotation(angle);
        return area->gameObject()->AddComponent<ForceField>();
    }
    // The world x of a point at viewport x (at height 0).
    float ViewX(float v) const { return camera->ViewportToWorldPoint({v, 0.5f, 10}).x; }
};

TEST_F(ForceFieldTest, ItPushesOnlyWhatHasLeftTheViewAndNeverAnIgnoredBody) {
    ForceField* field = Field();
    Rigidbody2D* inView = Box("In view", {ViewX(0.9f), 0}, {0.2f, 0.2f});
    Rigidbody2D* outside = Box("Outside", {ViewX(1.5f), 0}, {0.2f, 0.2f});
    Rigidbody2D* ignored = Box("Ignored", {ViewX(-0.5f), 0}, {0.2f, 0.2f});
    // This body lies outside the view too, so only its place in the list can keep it still.
    field->ignoredRigidbodies.emplace_back(ignored);
    // The tolerance below takes 8 to 10 pushes (32 to 40 units per second), which leaves room for
    // a step in which the body is not yet known to be inside the trigger.
    Steps(10);
    EXPECT_EQ(inView->velocity(), (Vec2{0, 0}));
    EXPECT_EQ(ignored->velocity(), (Vec2{0, 0}));
    // Each step adds force × 0.02 s for a step: 10000 × 0.02 × 0.02 = 4 units per second.
    EXPECT_NEAR(outside->velocity().x, 4 * 9, 4.5f) << "pushed along the field's right axis";
    EXPECT_EQ(outside->velocity().y, 0);
}

TEST_F(ForceFieldTest, AFieldTurnedRoundPushesAnEscapedBodyBackIntoView) {
    // The field points left; a body flung off the right edge comes back.
    Field(180);
    Rigidbody2D* body = Disc("Thrown", {ViewX(0.8f), 0}, 0.15f);
    body->SetVelocity({20, 0});
    float farthest = 0;
    bool wasOutside = false;
    // 150 steps are 3 seconds, time enough to leave the view, stop and return.
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        farthest = std::max(farthest, body->position().x);
        // Once set, the flag stays set, although the body is back in view by the end. Without it
        // the test could not tell a return from a body that never left.
        wasOutside |= body->position().x > ViewX(1);
    }
    EXPECT_TRUE(wasOutside);
    EXPECT_LT(farthest, ViewX(1) + 5) << "stopped soon after it left";
    EXPECT_LT(body->velocity().x, 0) << "on its way back";
    EXPECT_LT(body->position().x, ViewX(1)) << "back in view";
}

TEST_F(ForceFieldTest, TheQuietRectangleAndTheScreenSwitchDecideWhatIsPushed) {
    ForceField* field = Field();
    Rigidbody2D* middle = Box("Middle", {ViewX(0.5f), 0}, {0.2f, 0.2f});
    Rigidbody2D* aside = Box("Aside", {ViewX(0.3f), 0}, {0.2f, 0.2f});
    // The rectangle is in viewport fractions as x, y, width and height, so it covers 0.4 to 0.6
    // both ways. The body at 0.5 is inside it and the one at 0.3 is not.
    field->inactiveInScreenRect = {0.4f, 0.4f, 0.2f, 0.2f};
    EXPECT_FALSE(field->Pushes(*middle));
    EXPECT_TRUE(field->Pushes(*aside)) << "in view but outside the quiet rectangle";
    // The rectangle is still set here: with the switch off it no longer shields the body in the
    // middle.
    field->onlyOutsideScreen = false;
    EXPECT_TRUE(field->Pushes(*middle));
}

TEST_F(ForceFieldTest, ABodyWithTwoCollidersInsideIsPushedTwice) {
    ForceField* field = Field();
    field->onlyOutsideScreen = false;
    // The two bodies sit 2 units apart, both within the field's height, so they never touch and
    // each gets its speed from the field alone.
    Rigidbody2D* one = Box("One", {0, 1}, {0.2f, 0.2f});
    Rigidbody2D* two = Box("Two", {0, -1}, {0.2f, 0.2f});
    // The child has a collider but no body of its own, so its collider counts toward the parent's
    // body and the field meets that body twice.
    GameObject* second = GameObject::Create("Second", two->transform());
    second->transform()->SetLocalPosition({0.3f, 0, 0});
    second->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
    Steps(5);
    EXPECT_NEAR(two->velocity().x, 2 * one->velocity().x, 0.01f);
    // Guards the comparison above, which two bodies at rest would pass as 0 = 2 × 0.
    EXPECT_GT(one->velocity().x, 1);
}

TEST_F(ForceFieldTest, WithoutAMainCameraItSaysSoAndPushesNothing) {
    // Switched off before the field exists, so the field cannot have found the camera earlier.
    camera->isMain = false;
    ForceField* field = Field();
    Rigidbody2D* body = Box("Body", {50, 0}, {0.2f, 0.2f});
    Steps(3);
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    // One error after three steps: the complaint is not repeated for each step.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no main camera"));
    (void)field;
}

TEST_F(ForceFieldTest, StartPositionsComeBackForTheObjectsThatAreStillThere) {
    GameObject* group = GameObject::Create("Group");
    // The group stands off the origin, so local and world positions of its children differ and a
    // mix-up of the two would show below.
    group->transform()->SetPosition({1, 0, 0});
    Rigidbody2D* a = Box("A", {2, 0}, {0.2f, 0.2f});
    Rigidbody2D* b = Box("B", {3, 1}, {0.2f, 0.2f});
    GameObject* hidden = GameObject::Create("Hidden");
    for (GameObject* g : {a->gameObject(), b->gameObject(), hidden})
        g->transform()->SetParent(group->transform(), true);
    // Hidden before the component is added, so it is left out of the list: the group, A and B make
    // the three.
    hidden->SetActive(false);
    b->transform()->SetRotation(30);
    auto* save = group->AddComponent<game::SaveStartPositions>();
    Frame();
    ASSERT_EQ(save->transforms.size(), 3u) << "the object and its active children";

    // Movement starts only after the frame that filled the list, so what is recorded is the
    // untouched start.
    a->SetVelocity({-1, -1});
    b->SetAngularVelocity(90);
    Seconds(1);
    // A's entry is still in the list when the reset comes, so the reset has to pass over an object
    // that no longer exists.
    DestroyImmediate(a->gameObject());
    // Read right before the reset, because the spin may have dropped from 90 during the second;
    // the check after it is exact.
    float spin = b->angularVelocity();
    ASSERT_GT(spin, 45);
    save->ResetStartPosRot();
    EXPECT_EQ(b->transform()->position(), (Vec3{3, 1, 0}));
    EXPECT_EQ(b->transform()->rotation(), 30);
    EXPECT_EQ(b->angularVelocity(), spin) << "velocities are left alone";
    Steps(1);
    EXPECT_NEAR(b->position().x, 3, 0.01f) << "the body took the restored place";
}

TEST_F(ForceFieldTest, AnObjectRidesTheConnectedAnchorTurnedLikeTheConnectedBody) {
    Rigidbody2D* base = Box("Base", {0, 0}, {0.2f, 0.2f}, 0, RigidbodyType2D::Static);
    // Kinematic: only the test moves it.
    Rigidbody2D* arm = Box("Arm", {1, 0}, {1, 0.2f}, 0, RigidbodyType2D::Kinematic);
    auto* hinge = base->gameObject()->AddComponent<HingeJoint2D>();
    // Turned off first, so that the anchor set on the next line is kept and not worked out from
    // the bodies' places.
    hinge->SetAutoConfigureConnectedAnchor(false);
    hinge->SetConnectedAnchor({-0.5f, 0});
    hinge->SetConnectedBody(arm);
    auto* rider = GameObject::Create("Rider")->AddComponent<game::FollowConnectedBody>();
    rider->target = hinge;
    Frame();
    EXPECT_LT((rider->transform()->position().xy() - Vec2{0.5f, 0}).magnitude(), 1e-4f);
    // Turned by 90 degrees, the anchor (-0.5, 0) becomes (0, -0.5), and from (2, 2) that leads to
    // (2, 1.5).
    arm->transform()->SetPosition({2, 2, 0});
    arm->transform()->SetRotation(90);
    Frame();
    EXPECT_LT((rider->transform()->position().xy() - Vec2{2, 1.5f}).magnitude(), 1e-3f);
    EXPECT_NEAR(rider->transform()->rotation(), 90, 1e-3f);
}

TEST_F(ForceFieldTest, TriggerEntriesReachTheTargetAndTheEditorAidGoes) {
    Rigidbody2D* gate = Box("Gate", {0, 0}, {1, 1}, 0, RigidbodyType2D::Static);
    gate->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* goal = GameObject::Create("Goal")->AddComponent<game::TriggerEvent>();
    int entered = 0;
    goal->onEnter.AddListener([&] { ++entered; });
    // The goal has no collider of its own, so it can hear of the ball only through the forwarder
    // on the gate.
    gate->gameObject()->AddComponent<game::TriggerForwarder2D>()->target = goal->gameObject();
    Rigidbody2D* ball = Disc("Ball", {-2, 0}, 0.2f);
    // The gate begins at x = -0.5 and the ball's radius is 0.2, so they meet after 1.3 units,
    // about 0.26 s at this speed.
    ball->SetVelocity({5, 0});
    Seconds(1);
    EXPECT_EQ(entered, 1);

    auto* aid = GameObject::Create("Aid")->AddComponent<game::FollowConnectedInEditor>();
    // Fetched before the frame, since the component is gone afterwards and must not be used to
    // reach its object. The object itself stays.
    GameObject* aidObject = aid->gameObject();
    Frame();
    EXPECT_EQ(aidObject->GetComponent<game::FollowConnectedInEditor>(), nullptr);
}

}  // namespace
