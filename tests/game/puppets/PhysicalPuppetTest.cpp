// A limp puppet's life: its spawn posture recorded, gravity fading in over two seconds, and
// the return to its end pose that calls back once and finishes the template instance, even
// when the player grabs it on the way.
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "game/puppets/PuppetPoseAnimator.h"
#include "tests/game/grab/GrabTestSupport.h"
#include "tests/game/puppets/PuppetFixture.h"

using namespace engine;
using puppettest::kFrame;
using puppettest::AngleGap;
using puppettest::SmallPuppet;

namespace {

class PhysicalPuppetTest : public EngineTest {};

TEST_F(PhysicalPuppetTest, CreationRecordsTheSpawnPostureAsStartAndEndPose) {
    auto p = SmallPuppet::Make();
    p.Activate();
    ASSERT_TRUE(p.puppet->startPose);
    ASSERT_TRUE(p.puppet->endPose);
    EXPECT_NE(p.puppet->startPose.get(), p.puppet->endPose.get());
    EXPECT_EQ(p.puppet->mainObject.get(), p.root);
    for (game::PuppetPose* pose : {p.puppet->startPose.get(), p.puppet->endPose.get()}) {
        ASSERT_EQ(pose->count(), 2);
        EXPECT_EQ(pose->transforms[0].get(), p.torso->transform());
        EXPECT_FLOAT_EQ(pose->localPositions[1].x, 0.3f);
    }
    EXPECT_THAT(p.puppet->allRigidbodies, testing::SizeIs(2));
    // Poses set by the designer are kept.
    auto q = SmallPuppet::Make(
        [&](game::PhysicalPuppet& puppet) { puppet.endPose = p.puppet->startPose; });
    q.Activate();
    EXPECT_EQ(q.puppet->endPose.get(), p.puppet->startPose.get());
}

TEST_F(PhysicalPuppetTest, GravityFadesInOverTwoSecondsFromWeightless) {
    auto p = SmallPuppet::Make();
    p.armBody->SetGravityScale(2);
    p.Activate();
    runtime.StepFrame(kFrame);
    // Weightless from the first physics step: the puppet has not started to drop.
    EXPECT_NEAR(p.torsoBody->gravityScale(), 0, 1e-3);
    EXPECT_NEAR(p.torsoBody->velocity().y, 0, 1e-3);
    runtime.StepSeconds(1 - kFrame, kFrame);
    // Eased in and out: half the weight at half the time, the remembered scales kept.
    EXPECT_NEAR(p.torsoBody->gravityScale(), 0.5f, 0.03f);
    EXPECT_NEAR(p.armBody->gravityScale(), 1.0f, 0.06f);
    runtime.StepSeconds(0.5f, kFrame);
    EXPECT_NEAR(p.torsoBody->gravityScale(), Evaluate(Ease::InOutCubic, 0.75f), 0.03f);
    runtime.StepSeconds(0.6f, kFrame);
    EXPECT_FLOAT_EQ(p.torsoBody->gravityScale(), 1);
    EXPECT_FLOAT_EQ(p.armBody->gravityScale(), 2);
    EXPECT_LT(p.torsoBody->velocity().y, -1);
}

TEST_F(PhysicalPuppetTest, WithoutTheFadeTheBodiesKeepTheirGravityFromTheFirstFrame) {
    auto p = SmallPuppet::Make([](game::PhysicalPuppet& puppet) { puppet.fadeInGravity = false; });
    p.armBody->SetGravityScale(0.5f);
    p.Activate();
    runtime.StepFrame(kFrame);
    EXPECT_FLOAT_EQ(p.torsoBody->gravityScale(), 1);
    EXPECT_FLOAT_EQ(p.armBody->gravityScale(), 0.5f);
    runtime.StepSeconds(0.2f, kFrame);
    EXPECT_LT(p.torsoBody->velocity().y, -1);
}

// The puppet falls and flops for a while, then is finished: it blends back to the spawn
// posture in the given time, calls back once and finishes its instance once, however often
// it is asked.
TEST_F(PhysicalPuppetTest, FinishingReturnsToTheEndPoseCallsBackOnceAndIgnoresRepeats) {
    auto p = SmallPuppet::Make([](game::PhysicalPuppet& puppet) { puppet.fadeInGravity = false; });
    p.Activate();
    p.armBody->SetAngularVelocity(400);
    runtime.StepSeconds(0.5f, kFrame);
    const float fallen = p.torso->transform()->localPosition().y;
    ASSERT_LT(fallen, 0);  // it fell

    int calls = 0;
    p.puppet->FinishPhysics(0.5f, [&] { ++calls; });
    p.puppet->FinishPhysics(0.5f, [&] { calls += 100; });  // a second trigger, same frame
    EXPECT_TRUE(p.puppet->finishing);
    EXPECT_TRUE(p.torsoBody->isKinematic());
    EXPECT_TRUE(p.armBody->isKinematic());
    runtime.StepSeconds(0.25f, kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(p.finishes, 0);
    // Halfway through the blend, halfway back.
    EXPECT_NEAR(p.torso->transform()->localPosition().y, (fallen + 1) / 2, 0.08f);
    p.puppet->FinishPhysics(0.1f, [&] { calls += 100; });
    runtime.StepSeconds(0.3f, kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.finishes, 1);
    // Exactly on the end pose when told.
    EXPECT_NEAR(p.torso->transform()->localPosition().x, 0, 1e-5);
    EXPECT_NEAR(p.torso->transform()->localPosition().y, 1, 1e-5);
    EXPECT_NEAR(AngleGap(p.torso->transform()->localRotation(), 0), 0, 1e-3);
    EXPECT_NEAR(AngleGap(p.arm->transform()->localRotation(), 0), 0, 1e-3);
    EXPECT_NEAR(p.arm->transform()->localPosition().x, 0.3f, 1e-5);
    // Start and end pose stay; the blend's own pose is gone.
    EXPECT_THAT(p.root->GetComponents<game::PuppetPose>(), testing::SizeIs(2));
    runtime.StepSeconds(1, kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.finishes, 1);
    // Kinematic bodies stay where the blend left them.
    EXPECT_NEAR(p.torso->transform()->localPosition().y, 1, 1e-4);
}

// The player holds the puppet by its arm when the scene finishes it: the touch lets go (a
// spring between the touch body and a kinematic part cannot be solved), a touch during the
// blend grabs nothing, and the blend ends exactly on the end pose, once.
class PuppetGrabTest : public grabtest::GrabTest {};

TEST_F(PuppetGrabTest, APoseBlendInterruptedByAGrabStillEndsOnTheEndPose) {
    auto p = SmallPuppet::Make([](game::PhysicalPuppet& puppet) { puppet.fadeInGravity = false; });
    p.root->transform()->SetPosition({0, -1, 0});
    p.Activate();
    auto* heard = Listen(p.armBody);
    const Vec2 hand = p.arm->transform()->TransformPoint({0, -0.2f, 0}).xy();
    Down(1, hand);
    Frames(3);
    ASSERT_EQ(Held(1), p.armBody);
    for (int i = 0; i < 20; ++i) {
        Move(1, hand + Vec2{0.05f * static_cast<float>(i), -0.03f * static_cast<float>(i)});
        Frame();
    }
    ASSERT_GT(AngleGap(p.arm->transform()->localRotation(), 0) *
                  AngleGap(p.arm->transform()->localRotation(), 0),
              1);

    int calls = 0;
    p.puppet->FinishPhysics(0.5f, [&] { ++calls; });
    EXPECT_EQ(Held(1), nullptr);
    EXPECT_EQ(heard->Whats(), (std::vector<std::string>{"grab", "release"}));
    // Still held down and moving over the puppet: nothing to grab while it blends.
    Lift(1);
    Down(2, p.arm->transform()->position().xy());
    for (int i = 0; i < 40; ++i) {
        Move(2, hand + Vec2{0.02f * static_cast<float>(i), 0});
        Frame();
    }
    EXPECT_EQ(Held(2), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.finishes, 1);
    EXPECT_NEAR(p.arm->transform()->localPosition().x, 0.3f, 1e-4);
    EXPECT_NEAR(p.arm->transform()->localPosition().y, 0.4f, 1e-4);
    EXPECT_NEAR(AngleGap(p.arm->transform()->localRotation(), 0), 0, 1e-2);
    EXPECT_NEAR(p.torso->transform()->position().y, 0, 1e-4);
}

TEST_F(PhysicalPuppetTest, WithoutAnEndPoseItFinishesAtOnceAndWithoutAnInstanceItSaysSo) {
    auto p = SmallPuppet::Make();
    p.Activate();
    engine::Destroy(p.puppet->endPose.get());
    runtime.StepFrame(kFrame);
    ASSERT_FALSE(p.puppet->endPose);
    int calls = 0;
    p.puppet->FinishPhysics(5, [&] { ++calls; });
    runtime.StepFrame(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.finishes, 1);
    EXPECT_FALSE(p.torsoBody->isKinematic());  // no blend, no kinematic bodies

    auto bare = SmallPuppet::Make();
    engine::DestroyImmediate(bare.instance);
    bare.root->SetActive(true);
    bare.puppet->FinishPhysics(0);
    runtime.StepSeconds(0.1f, kFrame);
    EXPECT_THAT(log.Messages(LogLevel::Error),
                testing::Contains(testing::HasSubstr("no AnimationTemplateInstance")));
}

}  // namespace
