// Drawn legs under a limp puppet: a pull on the force hinge above 200 (for a 0.1 s step) to
// one side takes a step that way, within the range of steps; the chest follows the legs'
// drawing by its frame offsets; a cable point gives its anchor in its body's space.
#include <gmock/gmock.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/animation/SpriteAnimationPlayer.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/puppets/FollowLegs.h"
#include "game/puppets/PuppetCableConnectionPoint.h"
#include "game/puppets/PuppetLegs.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/puppets/PuppetFixture.h"

using namespace engine;
using puppettest::kFrame;
using animtest::Frame;

namespace {

constexpr float kStep = 32.0f / 80;  // one step of the test's step animations, world units

// Pulls its body sideways with a steady force at every physics step.
class Puller : public Component {
    ENGINE_CLASS(Puller, Component)
public:
    float force = 0;
    void FixedUpdate() override {
        if (force != 0) GetComponent<Rigidbody2D>()->AddForce({force, 0});
    }
};

class PuppetLegsTest : public AnimationTest {
protected:
    PuppetLegsTest() {
        Physics2D::SetGravity({0, 0});
        game::PuppetLegs::ResetToDefaults();
        // Two frames of 16 pixels each way: a step is 32 pixels.
        WriteAnim("anim-step-right", {Frame("f0", {16, 0}), Frame("f1", {16, 0})});
        WriteAnim("anim-step-left", {Frame("f2", {-16, 0}), Frame("f3", {-16, 0})});
        WriteAnim("anim-shuffle", {Frame("f0", {8, 0}), Frame("", {50, 50}), Frame("f1", {0, 16}),
                                   Frame("f2", {-4, 4})});
        MakeManager();
    }
    ~PuppetLegsTest() override { game::PuppetLegs::ResetToDefaults(); }

    struct Rig {
        puppettest::SmallPuppet puppet;
        GameObject* legsObject = nullptr;
        game::PuppetLegs* legs = nullptr;
        game::SpriteAnimationPlayer* player = nullptr;
        Puller* pull = nullptr;
    };
    // A puppet with legs below its root; the force hinge holds a chest to the world.
    Rig Make(game::Direction dir) {
        Rig r;
        r.puppet =
            puppettest::SmallPuppet::Make([](game::PhysicalPuppet& p) { p.fadeInGravity = false; });
        r.legsObject = GameObject::Create("Legs", r.puppet.root->transform());
        r.legsObject->AddComponent<SpriteRenderer>();
        r.legsObject->AddComponent<game::SpriteAnimationControllerBase>();
        r.legsObject->AddComponent<game::SpriteAnimationRenderer>()->movementTarget =
            r.legsObject->transform();
        r.player = r.legsObject->AddComponent<game::SpriteAnimationPlayer>();
        r.player->fps = 12;
        r.legs = r.legsObject->AddComponent<game::PuppetLegs>();
        r.legs->leftAnimName = "step-left";
        r.legs->rightAnimName = "step-right";
        r.legs->walkDir = dir;
        auto* chest = GameObject::Create("Chest");
        chest->AddComponent<Rigidbody2D>();
        r.legs->forceHinge = chest->AddComponent<HingeJoint2D>();
        r.pull = chest->AddComponent<Puller>();
        r.puppet.Activate();
        runtime.StepFrame(kFrame);
        return r;
    }
    // Pulls with `force` newtons until a step has been taken and has ended (or 2 s pass),
    // then lets go.
    void PullOnce(Rig& r, float force) {
        const int before = r.legs->currentStep;
        r.pull->force = force;
        for (int i = 0; i < 120 && r.legs->currentStep == before; ++i) runtime.StepFrame(kFrame);
        r.pull->force = 0;
        runtime.StepSeconds(0.5f, kFrame);
    }
};

TEST_F(PuppetLegsTest, TheLegsStartTheirOffsetAlongTheWalkWithThePosesRecordedFirst) {
    for (game::Direction dir : {game::Direction::Right, game::Direction::Left}) {
        SCOPED_TRACE(static_cast<int>(dir));
        Rig r = Make(dir);
        const float sign = static_cast<float>(static_cast<int>(dir));
        EXPECT_EQ(r.legs->currentStep, static_cast<int>(sign) * 10);
        EXPECT_NEAR(r.puppet.root->transform()->position().x, 1 + sign * 10 * kStep, 1e-4);
        EXPECT_EQ(r.legs->puppet.get(), r.puppet.puppet);
        // The poses were recorded on the legs' call, before the move: they hold the parts'
        // spawn places, relative to the root.
        ASSERT_TRUE(r.puppet.puppet->endPose);
        EXPECT_FLOAT_EQ(r.puppet.puppet->endPose->localPositions[0].y, 1);
        EXPECT_FALSE(r.legs->minReached());
        EXPECT_FALSE(r.legs->maxReached());
    }
}

// One pull of each side, both ways of walking, below and above the threshold.
TEST_F(PuppetLegsTest, APullStepsTheLegsTowardItWhenItIsStrongEnough) {
    struct Case {
        game::Direction dir;
        float force;  // newtons; the hinge reads a fifth of it for a 0.1 s step
        int want;
        const char* played;
    };
    const Case cases[] = {
        {game::Direction::Right, 1100, 11, "anim-step-right"},
        {game::Direction::Right, -1100, 9, "anim-step-left"},
        {game::Direction::Right, 900, 10, ""},
        {game::Direction::Right, -900, 10, ""},
        {game::Direction::Left, 1100, -9, "anim-step-right"},
        {game::Direction::Left, -1100, -11, "anim-step-left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.dir) << " " << c.force);
        Rig r = Make(c.dir);
        std::vector<std::string> played;
        r.player->controller->OnAnimationFinished.Add(
            [&](const std::string& name) { played.push_back(name); });
        PullOnce(r, c.force);
        EXPECT_EQ(r.legs->currentStep, c.want);
        if (*c.played)
            EXPECT_THAT(played, testing::ElementsAre(c.played));
        else
            EXPECT_THAT(played, testing::IsEmpty());
        Destroy(r.puppet.root);
        Destroy(r.legs->forceHinge->gameObject());
        runtime.StepFrame(kFrame);
    }
}

TEST_F(PuppetLegsTest, TheLegsStopAtTheEndsOfTheirRangeAndSayWhenTheyAreThere) {
    game::PuppetLegs::startStepOffset = 2;
    Rig right = Make(game::Direction::Right);  // steps 0 … 15, from 2
    PullOnce(right, -1100);
    EXPECT_EQ(right.legs->currentStep, 1);
    // Held pulling: the step after the next comes only once this one has ended.
    right.pull->force = -1100;
    for (int i = 0; i < 60 && right.legs->currentStep == 1; ++i) runtime.StepFrame(kFrame);
    EXPECT_EQ(right.legs->currentStep, 0);
    EXPECT_FALSE(right.legs->maxReached()) << "the last step is still being taken";
    runtime.StepSeconds(1, kFrame);
    right.pull->force = 0;
    EXPECT_EQ(right.legs->currentStep, 0) << "pulled on past the end, it stays";
    EXPECT_TRUE(right.legs->maxReached());
    EXPECT_FALSE(right.legs->minReached());
    Destroy(right.puppet.root);
    runtime.StepFrame(kFrame);

    Rig left = Make(game::Direction::Left);  // steps -15 … 0, from -2
    EXPECT_EQ(left.legs->currentStep, -2);
    for (int i = 0; i < 4; ++i) PullOnce(left, 1100);
    EXPECT_EQ(left.legs->currentStep, 0);
    EXPECT_TRUE(left.legs->maxReached());
    for (int i = 0; i < 16; ++i) PullOnce(left, -1100);
    EXPECT_EQ(left.legs->currentStep, -15);
    EXPECT_TRUE(left.legs->minReached());
}

TEST_F(PuppetLegsTest, TheChestFollowsTheLegsDrawingByItsFrameOffsets) {
    auto* legs = GameObject::Create("Legs");
    legs->transform()->SetPosition({2, 1, 0});
    legs->AddComponent<SpriteRenderer>();
    auto* controller = legs->AddComponent<game::SpriteAnimationControllerBase>();
    auto* renderer = legs->AddComponent<game::SpriteAnimationRenderer>();
    renderer->movementTarget = legs->transform();
    auto* chestObject = GameObject::Create("Chest");
    chestObject->transform()->SetPosition({-5, -5, 0});
    auto* chest = chestObject->AddComponent<Rigidbody2D>();
    auto* follower = GameObject::Create("Torso")->AddComponent<game::FollowLegs>();
    follower->animationRenderer = renderer;
    follower->chest = chest;
    runtime.StepFrame(kFrame);
    // Placed on the legs before its first frame, the chest with it.
    EXPECT_NEAR(follower->transform()->position().x, 2, 1e-5);
    EXPECT_NEAR(chestObject->transform()->position().y, 1, 1e-5);

    controller->SetAnimation("anim-shuffle", {});
    const Vec3 want[] = {{2.1f, 1, 0}, {2.1f, 1, 0}, {2.1f, 1.2f, 0}, {2.05f, 1.25f, 0}};
    for (const Vec3& w : want) {
        // Moved away by something else: the next frame left puts it back on the legs.
        follower->transform()->SetPosition({9, 9, 0});
        controller->UpdateAnimation();
        EXPECT_NEAR(follower->transform()->position().x, w.x, 1e-5);
        EXPECT_NEAR(follower->transform()->position().y, w.y, 1e-5);
        EXPECT_NEAR(follower->targetPos.x, w.x, 1e-5);
    }
    // It keeps to the legs' own drawing, which moved by the same offsets.
    EXPECT_NEAR(legs->transform()->position().x, 2.05f, 1e-5);
    Destroy(follower->gameObject());
    runtime.StepFrame(kFrame);
    controller->SetAnimation("anim-shuffle", {});
    controller->UpdateAnimation();  // no one listens any more
}

TEST_F(PuppetLegsTest, ACablePointIsAnchoredInItsBodysOwnSpace) {
    auto* bodyObject = GameObject::Create("Forearm");
    bodyObject->transform()->SetPositionAndRotation({1, 1, 0}, 90);
    auto* body = bodyObject->AddComponent<Rigidbody2D>();
    auto* point = GameObject::Create("Hand", bodyObject->transform());
    point->transform()->SetPosition({1, 0.5f, 0});  // half a unit along the turned arm's -x
    auto* cable = point->AddComponent<game::PuppetCableConnectionPoint>();
    cable->connectionBody = body;
    cable->connectionPoint = point->transform();
    EXPECT_NEAR(cable->LocalAnchor().x, -0.5f, 1e-5);
    EXPECT_NEAR(cable->LocalAnchor().y, 0, 1e-5);
    cable->connectionPoint = nullptr;
    EXPECT_EQ(cable->LocalAnchor(), (Vec2{0, 0}));
}

}  // namespace
