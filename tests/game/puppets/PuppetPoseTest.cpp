// Recorded postures: what a pose saves of a hierarchy, putting it back, and the blend
// between two poses (the shorter way round, clamped, only shared transforms).
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/puppets/PuppetPose.h"
#include "game/puppets/PuppetPoseUtils.h"
#include "support/EngineTest.h"
#include "tests/game/puppets/PuppetFixture.h"

using namespace engine;
using game::PuppetPose;
using puppettest::AngleGap;

namespace {

class PuppetPoseTest : public EngineTest {
protected:
    // A root with a chain of two children and a second branch.
    PuppetPoseTest() {
        root = GameObject::Create("Root");
        a = GameObject::Create("A", root->transform())->transform();
        b = GameObject::Create("B", a)->transform();
        c = GameObject::Create("C", root->transform())->transform();
        c->gameObject()->SetActive(false);
        holder = GameObject::Create("Poses");
    }
    PuppetPose* NewPose() { return holder->AddComponent<PuppetPose>(); }
    GameObject* root = nullptr;
    GameObject* holder = nullptr;
    Transform *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(PuppetPoseTest, SavingWalksTheHierarchyDepthFirstInactiveOnesIncluded) {
    PuppetPose* pose = NewPose();
    pose->SavePuppetPose(root->transform(), false);
    ASSERT_EQ(pose->count(), 4);
    EXPECT_EQ(pose->transforms[0].get(), root->transform());
    EXPECT_EQ(pose->transforms[1].get(), a);
    EXPECT_EQ(pose->transforms[2].get(), b);
    EXPECT_EQ(pose->transforms[3].get(), c);
    // Saving again starts afresh; without the root when only the children count.
    pose->SavePuppetPose(root->transform(), true);
    ASSERT_EQ(pose->count(), 3);
    EXPECT_EQ(pose->transforms[0].get(), a);
    EXPECT_EQ(pose->localPositions.size(), 3u);
    EXPECT_EQ(pose->localRotations.size(), 3u);
}

TEST_F(PuppetPoseTest, ApplyingPutsBackWhatWasSavedAndSkipsDestroyedTransforms) {
    a->SetLocalPosition({1, 2, 0});
    a->SetLocalRotation(30);
    b->SetLocalPosition({0, -1, 0});
    PuppetPose* pose = NewPose();
    pose->SavePuppetPose(root->transform(), true);
    a->SetLocalPosition({5, 5, 0});
    a->SetLocalRotation(-90);
    b->SetLocalRotation(45);
    Destroy(c->gameObject());
    runtime.StepFrame();
    ASSERT_EQ(pose->transforms[2].get(), nullptr);

    pose->ApplySavedPose();
    EXPECT_FLOAT_EQ(a->localPosition().x, 1);
    EXPECT_FLOAT_EQ(a->localPosition().y, 2);
    EXPECT_NEAR(AngleGap(a->localRotation(), 30), 0, 1e-4);
    EXPECT_NEAR(AngleGap(b->localRotation(), 0), 0, 1e-4);
    EXPECT_FLOAT_EQ(b->localPosition().y, -1);
}

// The blend of one transform from (x 0, angle `from`) to (x 10, angle `to`).
struct BlendCase {
    float from, to, lerp, wantX, wantAngle;
};

TEST_F(PuppetPoseTest, ABlendTakesTheShorterWayRoundAndClampsItsShare) {
    const BlendCase cases[] = {
        {350, 10, 0.5f, 5, 0},       // through 0°, not through 180°
        {10, 350, 0.5f, 5, 0},       // and back
        {0, 90, 0.5f, 5, 45},        //
        {-170, 170, 0.5f, 5, 180},   // across the seam at ±180°
        {0, 180, 0.5f, 5, 90},       // half a turn goes counter-clockwise
        {20, 80, -1, 0, 20},         // below 0: the first pose
        {20, 80, 2, 10, 80},         // above 1: the second pose
        {720 + 30, 60, 0.5f, 5, 45}, // whole turns do not count
    };
    for (const BlendCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.from << " -> " << k.to << " at " << k.lerp);
        a->SetLocalPosition({0, 0, 0});
        a->SetLocalRotation(k.from);
        PuppetPose* p1 = NewPose();
        p1->Save(a);
        p1->localRotations[0] = k.from;  // as saved at design time, turns included
        PuppetPose* p2 = NewPose();
        a->SetLocalPosition({10, 0, 0});
        a->SetLocalRotation(k.to);
        p2->Save(a);
        game::PuppetPoseUtils::MoveToPoseLerp(*p1, *p2, k.lerp);
        EXPECT_NEAR(a->localPosition().x, k.wantX, 1e-4);
        EXPECT_NEAR(AngleGap(a->localRotation(), k.wantAngle), 0, 1e-3);
    }
}

TEST_F(PuppetPoseTest, ABlendTouchesOnlyTransformsBothPosesHold) {
    PuppetPose* p1 = NewPose();
    p1->Save(a);
    c->SetLocalPosition({3, 0, 0});
    PuppetPose* p2 = NewPose();
    p2->Save(b);  // not in p1
    p2->Save(a);  // found by identity, wherever it stands in p2
    b->SetLocalPosition({7, 7, 0});
    a->SetLocalPosition({4, 0, 0});
    p2->localPositions[1] = {4, 0, 0};
    p1->localPositions[0] = {0, 0, 0};
    game::PuppetPoseUtils::MoveToPoseLerp(*p1, *p2, 0.25f);
    EXPECT_FLOAT_EQ(a->localPosition().x, 1);
    EXPECT_FLOAT_EQ(b->localPosition().x, 7);  // only p2 holds it
    EXPECT_FLOAT_EQ(c->localPosition().x, 3);  // neither does

    // A transform of the first pose destroyed since is passed over.
    Destroy(a->gameObject());
    runtime.StepFrame();
    game::PuppetPoseUtils::MoveToPoseLerp(*p1, *p2, 1);
}

// The object carrying the puppet never moves with its pose; a separate mainObject does.
TEST_F(PuppetPoseTest, ThePuppetsOwnRootStaysOutOfItsPoseASeparateMainObjectIsIn) {
    auto own = puppettest::SmallPuppet::Make();
    own.Activate();
    PuppetPose* pose = NewPose();
    pose->SavePuppetPose(*own.puppet);
    EXPECT_EQ(pose->IndexOf(own.root->transform()), -1);
    EXPECT_EQ(pose->IndexOf(own.torso->transform()), 0);
    own.root->transform()->SetPosition({9, 9, 0});
    pose->ApplySavedPose();
    EXPECT_FLOAT_EQ(own.root->transform()->position().x, 9);

    auto separate = puppettest::SmallPuppet::Make(
        [](game::PhysicalPuppet& p) { p.mainObject = p.transform()->GetChild(0)->gameObject(); });
    separate.Activate();
    pose->SavePuppetPose(*separate.puppet);
    EXPECT_EQ(pose->IndexOf(separate.torso->transform()), 0);
    EXPECT_EQ(pose->IndexOf(separate.arm->transform()), 1);
    // Its end pose sits on mainObject, its start pose on the puppet's own object.
    EXPECT_EQ(separate.puppet->endPose->gameObject(), separate.torso);
    EXPECT_EQ(separate.puppet->startPose->gameObject(), separate.root);
}

}  // namespace
