// The puppets the player handles: the clasped hands that break apart once pulled hard enough
// for long enough (from either side), the figure bent between two poses by dragging (its
// clamp, its fling, the inversion at the thresholds, its rattling chain), and the puppet
// dropped on a target or beside it.
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/Camera.h"
#include "game/animation/SimpleSpriteAnimationPlayer.h"
#include "game/camera/MainCamera.h"
#include "game/joints/HingeSpring.h"
#include "game/joints/JointTestSupport.h"
#include "game/puppets/ChainPuppet.h"
#include "game/puppets/FromToPuppet.h"
#include "game/puppets/HandDisconnectPuppet.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/puppets/PuppetPose.h"
#include "game/scenes/PuppetTrigger.h"

using namespace engine;

namespace {

class GrabPuppetsTest : public jointtest::JointTest {
protected:
    GrabPuppetsTest() {
        auto* rig = GameObject::Create("Rig");
        rig->AddComponent<game::MainCamera>()->SetIsInverted(false);
    }
    ~GrabPuppetsTest() override { game::MainCamera::instance()->SetIsInverted(false); }

    // Two hands joined at the middle by the hinge that is measured (on the left hand,
    // connected to the right one); each may slide away from the other along x, never
    // toward it, as the hands of the sub-scene do.
    game::HandDisconnectPuppet* Hands() {
        auto* root = GameObject::Create("Hands");
        root->SetActive(false);
        leftHand = Box("Left hand", {-1, 0}, {2, 0.4f});
        rightHand = Box("Right hand", {1, 0}, {2, 0.4f});
        for (Rigidbody2D* h : {leftHand, rightHand}) {
            h->transform()->SetParent(root->transform());
            h->SetMass(2);
            auto* slide = h->gameObject()->AddComponent<SliderJoint2D>();
            slide->SetAngle(0);
            slide->SetUseLimits(true);
            // The world-anchored slider's translation falls as the body moves right.
            slide->SetLimits(h == leftHand ? JointTranslationLimits2D{0, 3}
                                           : JointTranslationLimits2D{-3, 0});
        }
        auto* clasp = leftHand->gameObject()->AddComponent<HingeJoint2D>();
        clasp->SetAnchor({1, 0});
        clasp->SetConnectedBody(rightHand);
        joined = GameObject::Create("Joined", root->transform());
        auto* puppet = root->AddComponent<game::HandDisconnectPuppet>();
        puppet->breakElement = clasp;
        puppet->connectedFinger = joined;
        puppet->leftPivot = leftHand;
        root->SetActive(true);
        return puppet;
    }

    Rigidbody2D *leftHand = nullptr, *rightHand = nullptr;
    GameObject* joined = nullptr;
};

TEST_F(GrabPuppetsTest, TheLoadMustStayAboveTheThresholdForHalfASecond) {
    game::HandDisconnectPuppet* puppet = Hands();
    // 260 for 0.4 s and a drop: the timer starts again.
    for (int i = 0; i < 20; ++i) puppet->MeasureLoad(260, 0.02f);
    EXPECT_NEAR(puppet->breakForceReachedTime, 0.4f, 1e-4f);
    EXPECT_FALSE(puppet->broken);
    puppet->MeasureLoad(250, 0.02f);  // the threshold itself is not above it
    EXPECT_EQ(puppet->breakForceReachedTime, 0);
    puppet->MeasureLoad(260, 0.25f);
    puppet->MeasureLoad(260, 0.25f);
    EXPECT_FALSE(puppet->broken) << "exactly 0.5 s is not longer than 0.5 s";
    puppet->MeasureLoad(260, 0.01f);
    EXPECT_TRUE(puppet->broken) << "just over half a second";
    EXPECT_FALSE(joined->activeSelf());
    EXPECT_TRUE(game::MainCamera::isInverted());
    EXPECT_TRUE(leftHand->isKinematic()) << "the broken part follows its scripted way";
    puppet->MeasureLoad(1000, 1);  // breaking again changes nothing
    EXPECT_TRUE(game::MainCamera::isInverted());
}

TEST_F(GrabPuppetsTest, PullingEitherHandAwayBreaksThemApart) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side ? "the left hand pulled left" : "the right hand pulled right");
        game::HandDisconnectPuppet* puppet = Hands();
        Rigidbody2D* pulled = side ? leftHand : rightHand;
        const float away = side ? -1.0f : 1.0f;
        float peak = 0;
        for (int i = 0; i < 100 && !puppet->broken; ++i) {
            pulled->AddForce({away * 20000, 0});
            Steps(1);
            Frame();
            peak = std::max(peak, puppet->currentForce);
        }
        EXPECT_GT(peak, 250) << "the pull is felt as a positive load";
        EXPECT_TRUE(puppet->broken);
        puppet->gameObject()->SetActive(false);  // out of the way of the next pair
        leftHand->gameObject()->SetActive(false);
        rightHand->gameObject()->SetActive(false);
    }
}

class FromToPuppetTest : public GrabPuppetsTest {
protected:
    // A figure with one limb that the end pose turns by 90 degrees and moves up by 2.
    FromToPuppetTest() {
        root = GameObject::Create("Figure");
        root->SetActive(false);
        limb = GameObject::Create("Limb", root->transform())->transform();
        auto* endObject = GameObject::Create("End pose", root->transform());
        limb->SetLocalPosition({0, 2, 0});
        limb->SetLocalRotation(90);
        auto* end = endObject->AddComponent<game::PuppetPose>();
        end->Save(limb);
        limb->SetLocalPosition({0, 0, 0});
        limb->SetLocalRotation(0);
        puppet = root->AddComponent<game::FromToPuppet>();
        puppet->endPose = end;
        root->SetActive(true);
    }
    // The pointer held over the puppet, moved `pixels` along the axis, in one frame.
    void Drag(float pixels) {
        puppet->Step({{100, 100}, true, false, true}, 1.0f / 60);
        puppet->Step({{100 + pixels, 100}, true, false, true}, 1.0f / 60);
    }
    void Release(float pixels) {
        puppet->Step({{100 + pixels, 100}, false, true, true}, 1.0f / 60);
    }

    GameObject* root = nullptr;
    Transform* limb = nullptr;
    game::FromToPuppet* puppet = nullptr;
};

TEST_F(FromToPuppetTest, DraggingAlongTheAxisBendsTheFigureAndClampsAtBothEnds) {
    struct Case {
        float pixels, lerp;
    };
    for (const Case& c : {Case{25, 0.5f}, Case{80, 1}, Case{-30, 0}}) {
        SCOPED_TRACE(testing::Message() << c.pixels << " pixels");
        puppet->lerp = puppet->prevLerp = 0;
        puppet->touchActive = false;
        Drag(c.pixels);
        EXPECT_FLOAT_EQ(puppet->lerp, c.lerp);
        EXPECT_NEAR(limb->localPosition().y, 2 * c.lerp, 1e-4f);
        EXPECT_NEAR(limb->localRotation(), 90 * c.lerp, 1e-3f);
        puppet->Step({{0, 0}, false, true, false}, 1.0f / 60);  // let go where it is
        puppet->lerpVelocity = 0;
    }
}

TEST_F(FromToPuppetTest, ATurnedAxisBendsOnlyWithTheTravelAlongIt) {
    // The axis turned a quarter up: pointer travel upward bends, sideways travel does not.
    auto* axis = GameObject::Create("Axis", root->transform())->transform();
    axis->SetRotation(90);
    puppet->direction = axis;
    struct Case {
        Vec2 moved;
        float lerp;
    };
    for (const Case& c :
         {Case{{0, 25}, 0.5f}, Case{{40, 0}, 0}, Case{{30, 20}, 0.4f}, Case{{0, -25}, 0}}) {
        SCOPED_TRACE(testing::Message() << "moved " << c.moved.x << ", " << c.moved.y);
        puppet->lerp = puppet->prevLerp = 0;
        puppet->touchActive = false;
        puppet->Step({{100, 100}, true, false, true}, 1.0f / 60);
        puppet->Step({Vec2{100, 100} + c.moved, true, false, true}, 1.0f / 60);
        EXPECT_NEAR(puppet->lerp, c.lerp, 1e-4f);
        puppet->Step({{0, 0}, false, true, false}, 1.0f / 60);
        puppet->lerpVelocity = 0;
    }
}

TEST_F(FromToPuppetTest, AFlingCarriesOnAndHalvesOnlyAfterAboutThreeAndAHalfSeconds) {
    Drag(5);
    puppet->Step({{110, 100}, true, false, true}, 1.0f / 60);  // 0.1 → 0.2 in the last frame
    Release(15);
    const float fling = puppet->lerpVelocity;
    EXPECT_NEAR(fling, 0.1f * 60 * std::exp(-0.2f / 60), 0.01f);
    puppet->lerp = 0.5f;  // room to coast
    float t = 0;
    while (puppet->lerpVelocity > fling / 2 && t < 10) {
        puppet->Step({{0, 0}, false, false, false}, 1.0f / 60);
        puppet->lerp = 0.5f;
        t += 1.0f / 60;
    }
    EXPECT_NEAR(t, 3.47f, 0.05f);
}

TEST_F(FromToPuppetTest, ThePictureFlipsAtTheUpThresholdAndBackOnlyAtZero) {
    // One drag, held throughout: the pointer `pixels` from where it went down.
    auto at = [this](float pixels) {
        puppet->Step({{100 + pixels, 100}, true, false, true}, 1.0f / 60);
    };
    at(0);
    at(1);  // 0.02: below the threshold
    EXPECT_FALSE(game::MainCamera::isInverted());
    at(2.5f);  // 0.05
    EXPECT_TRUE(game::MainCamera::isInverted());
    EXPECT_TRUE(puppet->inverted);
    at(1);  // back to 0.02: still bent
    EXPECT_TRUE(game::MainCamera::isInverted());
    at(-1);  // 0
    EXPECT_FALSE(game::MainCamera::isInverted());
    EXPECT_FALSE(puppet->inverted);
}

TEST_F(FromToPuppetTest, TheChainRattlesOnlyWhileTheBendChangesOrThePointerHoldsIt) {
    auto* links = GameObject::Create("Links", root->transform());
    auto* player = links->AddComponent<game::SimpleSpriteAnimationPlayer>();
    auto* chain = root->AddComponent<game::ChainPuppet>();
    Drag(10);  // the bend changes in this frame
    chain->Step(false, true);
    EXPECT_TRUE(player->enabled());
    puppet->Step({{0, 0}, false, true, false}, 1.0f / 60);  // let go, nothing flung
    puppet->lerpVelocity = 0;
    puppet->Step({{0, 0}, false, false, false}, 1.0f / 60);
    chain->Step(false, false);
    EXPECT_FALSE(player->enabled()) << "still and not held: the chain hangs still";
    chain->Step(true, false);
    EXPECT_FALSE(player->enabled()) << "the pointer over it, not pressed";
    chain->Step(true, true);
    EXPECT_TRUE(player->enabled()) << "held over it";
}

class PuppetTriggerTest : public GrabPuppetsTest {
protected:
    PuppetTriggerTest() {
        target = GameObject::Create("Target");
        target->transform()->SetPosition({5, 0, 0});
        auto* area = target->AddComponent<BoxCollider2D>();
        area->SetSize({1, 1});
        area->SetIsTrigger(true);
        marker = GameObject::Create("Marker");
        hand = Box("Hand", {0, 0}, {0.5f, 0.5f});
        hand->gameObject()->SetActive(false);
        physical = hand->gameObject()->AddComponent<game::PhysicalPuppet>();
        physical->fadeInGravity = false;
        trigger = hand->gameObject()->AddComponent<game::PuppetTrigger>();
        trigger->triggerObjects = {target};
        trigger->enableOnEnter = marker;
        trigger->invertOnEnter = true;
        hand->gameObject()->SetActive(true);
        Frame();
    }
    void MoveHandTo(Vec2 at) {
        hand->transform()->SetPosition({at.x, at.y, 0});
        Steps(2);
    }
    GameObject *target = nullptr, *marker = nullptr;
    Rigidbody2D* hand = nullptr;
    game::PhysicalPuppet* physical = nullptr;
    game::PuppetTrigger* trigger = nullptr;
};

TEST_F(PuppetTriggerTest, ReleasedOutsideAnyTargetThePuppetStaysPhysical) {
    EXPECT_FALSE(marker->activeSelf()) << "hidden before the first frame";
    // Over something that is no target: nothing counts.
    auto* other = GameObject::Create("Not a target");
    auto* area = other->AddComponent<BoxCollider2D>();
    area->SetSize({1, 1});
    area->SetIsTrigger(true);
    other->transform()->SetPosition({-5, 0, 0});
    MoveHandTo({-5, 0});
    EXPECT_FALSE(trigger->entered);
    trigger->OnButtonUp();
    EXPECT_FALSE(trigger->ended);
    EXPECT_FALSE(physical->finishing) << "still limp";
    EXPECT_FALSE(game::MainCamera::isInverted());
}

TEST_F(PuppetTriggerTest, OverTheTargetItFlipsShowsAndLeavingUndoesUntilItIsDropped) {
    MoveHandTo({5, 0});
    EXPECT_TRUE(trigger->entered);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_TRUE(game::MainCamera::isInverted());
    MoveHandTo({0, 0});
    EXPECT_FALSE(trigger->entered);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(game::MainCamera::isInverted());

    MoveHandTo({5, 0});
    trigger->OnButtonUp();
    EXPECT_TRUE(trigger->ended);
    EXPECT_TRUE(physical->finishing) << "dropped on the target, it is finished";
    EXPECT_TRUE(game::MainCamera::isInverted()) << "the view stays as the entry left it";
}

}  // namespace
