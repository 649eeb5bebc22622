// The stiff-or-limp finger: stiff it blends back to its start pose and then stands on its
// lock with dynamic bodies, limp it hangs on its spring; asking for stiff twice runs the
// blend once, and going limp during the blend leaves the finger where the blend had got.
#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/tween/Tween.h"
#include "game/joints/HingeSpring.h"
#include "game/joints/JointTestSupport.h"
#include "game/joints/LockHinge.h"
#include "game/puppets/FingerPuppet.h"
#include "game/puppets/PhysicalPuppet.h"

using namespace engine;

namespace {

class FingerPuppetTest : public jointtest::JointTest {
protected:
    // A knuckle held in place by the spring joint while the finger is stiff, and one segment
    // hinged to it, locked or sprung. (The spring sits on the knuckle, which never turns
    // kinematic: a joint between a kinematic body and the world has no mass to solve with.)
    FingerPuppetTest() {
        root = GameObject::Create("Finger");
        root->SetActive(false);
        root->AddComponent<Rigidbody2D>();
        segment = Box("Segment", {0.5f, 0}, {1, 0.3f});
        segment->transform()->SetParent(root->transform());
        auto* hinge = segment->gameObject()->AddComponent<HingeJoint2D>();
        hinge->SetAnchor({-0.5f, 0});
        hinge->SetConnectedBody(root->GetComponent<Rigidbody2D>());
        hinge->SetUseLimits(true);
        hinge->SetLimits({-90, 90});
        lock = segment->gameObject()->AddComponent<game::LockHinge>();
        spring = segment->gameObject()->AddComponent<game::HingeSpring>();
        hold = root->AddComponent<SpringJoint2D>();
        auto* physical = root->AddComponent<game::PhysicalPuppet>();
        physical->fadeInGravity = false;
        finger = root->AddComponent<game::FingerPuppet>();
        root->SetActive(true);
    }
    float Angle() const { return segment->transform()->localRotation(); }

    GameObject* root = nullptr;
    Rigidbody2D* segment = nullptr;
    game::LockHinge* lock = nullptr;
    game::HingeSpring* spring = nullptr;
    SpringJoint2D* hold = nullptr;
    game::FingerPuppet* finger = nullptr;
};

TEST_F(FingerPuppetTest, StiffItBlendsBackThenStandsOnItsLockLimpItHangsOnItsSpring) {
    EXPECT_TRUE(finger->stiff()) << "stiff from its creation";
    EXPECT_TRUE(finger->isAnimating);
    EXPECT_TRUE(segment->isKinematic()) << "blending";
    EXPECT_TRUE(hold->enabled());
    Seconds(0.5f);
    EXPECT_FALSE(finger->isAnimating);
    EXPECT_FALSE(segment->isKinematic());
    EXPECT_TRUE(lock->enabled());
    EXPECT_FALSE(spring->enabled());

    finger->SetStiff(false);
    EXPECT_FALSE(finger->stiff());
    EXPECT_FALSE(hold->enabled());
    EXPECT_FALSE(lock->enabled());
    EXPECT_TRUE(spring->enabled());
    EXPECT_FALSE(segment->isKinematic());
}

TEST_F(FingerPuppetTest, StiffTwiceBlendsOnceAndLimpDuringTheBlendLeavesThePoseWhereItWas) {
    Seconds(0.5f);
    finger->SetStiff(false);
    segment->transform()->SetLocalRotation(60);  // flopped over
    Frame();
    finger->SetStiff(true);
    finger->SetStiff(true);  // nothing new: the same blend goes on
    Seconds(0.5f);
    EXPECT_NEAR(Angle(), 0, 0.5f) << "back in its start pose";
    EXPECT_FALSE(finger->isAnimating);

    finger->SetStiff(false);
    segment->transform()->SetLocalRotation(60);
    Frame();
    finger->SetStiff(true);
    Seconds(0.2f);  // half way through the 0.4 s blend
    const float midway = Angle();
    EXPECT_GT(midway, 5);
    EXPECT_LT(midway, 55);
    finger->SetStiff(false);
    EXPECT_FALSE(Tween::IsTweening(root));
    EXPECT_NEAR(Angle(), midway, 3) << "the blend stopped where it was";
}

}  // namespace
