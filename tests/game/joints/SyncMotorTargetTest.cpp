// The couple's four motors: animation events switch the state and each state's settings,
// the horizontal pair follows the partner ahead, and in the first state holding a cable
// lifts both partners while letting go lowers them.
#include <string>
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/core/Game.h"
#include "game/joints/SliderMotorTarget.h"
#include "game/joints/SyncMotorTarget.h"
#include "game/props/CableTestSupport.h"

using namespace engine;
using game::SliderMotorTarget;
using game::SyncMotorTarget;
using State = game::SyncMotorTarget::State;

namespace {

// Plays a couple's four motors through real physics steps and checks the targets, speeds and
// forces that SyncMotorTarget hands them. The fixture wires two horizontal and two vertical
// sliders and two animation controllers into that one component. Tests raise animation events or
// touch a body, step the runtime, then read the motors back. An event changes `state` at once, but
// the motor settings and `initState` are checked only after a further step, so raising without
// stepping shows half the change.
class SyncMotorTargetTest : public cabletest::CableTest {
protected:
    SyncMotorTargetTest() {
        GameObject::Create("Game")->AddComponent<game::Game>();
        // Each rig is a fixed base whose slider joint carries a loose knob; angle 0 slides it
        // sideways, 90 upwards.
        auto motor = [this](const char* name, Vec2 at, float angle) {
            Rigidbody2D* base = Box((std::string(name) + " base").c_str(), at, {0.1f, 0.1f}, 0,
                                    RigidbodyType2D::Static);
            Rigidbody2D* knob = Box(name, at, {0.3f, 0.3f});
            // Gravity would pull on the vertical knobs and shift them from where their motors want
            // them.
            knob->SetGravityScale(0);
            auto* slider = base->gameObject()->AddComponent<SliderJoint2D>();
            slider->SetAngle(angle);
            slider->SetUseLimits(true);
            // Two units of travel make the normalised translation half the distance: 1.2 units
            // along reads as 0.6.
            slider->SetLimits({0, 2});
            slider->SetConnectedBody(knob);
            auto* m = base->gameObject()->AddComponent<SliderMotorTarget>();
            m->fadeDistance = 0.5f;
            return m;
        };
        auto* sync = GameObject::Create("Couple")->AddComponent<SyncMotorTarget>();
        sync->targetLeft = motor("Left", {-6, 4}, 0);
        sync->targetRight = motor("Right", {6, 4}, 0);
        sync->motorVLeft = motor("Left up", {-6, 8}, 90);
        sync->motorVRight = motor("Right up", {6, 8}, 90);
        couple =
            GameObject::Create("Couple anim")->AddComponent<game::SpriteAnimationControllerBase>();
        left = GameObject::Create("Left anim")->AddComponent<game::SpriteAnimationControllerBase>();
        sync->coupleAnim = couple;
        sync->leftAnim = left;
        // The local variable hides the member of the same name, so `this->` is needed to hand it
        // to the tests.
        this->sync = sync;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.StepFrame(Time::kFixedDeltaTime);
    }
    // Adding 0.5 rounds to the nearest step; the bare cast would turn a quotient of 49.99 into 49.
    void Seconds(float s) { Steps(static_cast<int>(s / Time::kFixedDeltaTime + 0.5f)); }

    SyncMotorTarget* sync = nullptr;
    game::SpriteAnimationControllerBase* couple = nullptr;
    game::SpriteAnimationControllerBase* left = nullptr;
};

TEST_F(SyncMotorTargetTest, AnimationEventsSwitchTheStateAndItsSettings) {
    Steps(1);
    EXPECT_EQ(sync->initState, State::Start) << "the first step applies Start";
    EXPECT_EQ(sync->targetLeft->speed, 50);
    EXPECT_EQ(sync->targetRight->force, 1500);

    struct Case {
        const char* event;
        State state;
        float speed, force;
    };
    // The rows run in order on one component, so each starts from the state the row before left:
    // `wave` expects Pull only because `pull` came first.
    const Case cases[] = {
        {"pull", State::Pull, 50, 800},
        {"wave", State::Pull, 50, 800},  // other names change nothing
        {"connect", State::Connect, 50, 800},
        {"disconnect", State::Disconnect, 100, 2000},
        {"disconnected", State::Disconnected, 1000, 800},
    };
    for (const Case& c : cases) {
        // Only `connect` is raised on the left partner's controller; the other events go through
        // the couple's.
        SCOPED_TRACE(c.event);
        (c.state == State::Connect ? left : couple)->OnAnimationEvent.Raise(c.event);
        EXPECT_EQ(sync->state, c.state);
        Steps(1);
        EXPECT_EQ(sync->initState, c.state);
        for (SliderMotorTarget* m : {sync->targetLeft.get(), sync->targetRight.get()}) {
            EXPECT_EQ(m->speed, c.speed);
            EXPECT_EQ(m->force, c.force);
        }
        // Tests the event, not the state, because the `wave` row is in Pull too and the lift is
        // past its half-way mark after another second.
        if (std::string(c.event) == "pull") {
            Seconds(1);
            EXPECT_NEAR(sync->motorVLeft->targetPosition, 0.5f, 0.02f) << "lifting over 2 s";
            EXPECT_NEAR(sync->motorVRight->targetPosition, 0.5f, 0.02f);
        }
        if (c.state == State::Connect) {
            // Sampled after the step that applied Connect. The left target then runs up to exactly
            // 1 and the right down to exactly 0, where it may already be, hence LE.
            float l = sync->targetLeft->targetPosition, r = sync->targetRight->targetPosition;
            Seconds(2.1f);
            EXPECT_GT(sync->targetLeft->targetPosition, l);
            EXPECT_EQ(sync->targetLeft->targetPosition, 1);
            EXPECT_LE(sync->targetRight->targetPosition, r);
            EXPECT_EQ(sync->targetRight->targetPosition, 0);
        }
    }
    // `sync` dangles from here on; the two controllers sit on other objects and can still be asked
    // for their subscribers.
    DestroyImmediate(sync->gameObject());
    EXPECT_EQ(couple->OnAnimationEvent.count(), 0u) << "unsubscribed when destroyed";
    EXPECT_EQ(left->OnAnimationEvent.count(), 0u);
}

TEST_F(SyncMotorTargetTest, InStartThePairFollowsThePartnerAheadAndHoldingACableLiftsBoth) {
    game::Cable* cable =
        MakeCable({.curve = {{-3, 1}, {-1, 0}, {1, 0.5f}, {2.5f, 1}}, .withSounds = false});
    Steps(1);
    // The left partner pushed ahead: the right one is drawn after it (mirrored).
    sync->targetLeft->slider->connectedBody()->SetPosition({-6 + 1.2f, 4});
    Seconds(2);
    // 1.2 of 2 units is 0.6, and the mirrored partner stands at 1 - 0.6 = 0.4.
    EXPECT_NEAR(sync->targetLeft->normalizedTranslation(), 0.6f, 0.03f);
    EXPECT_NEAR(sync->targetRight->normalizedTranslation(), 0.4f, 0.03f);
    EXPECT_EQ(sync->motorVLeft->targetPosition, 0);

    // Fingers never take the links: a handle below the cable's object is what is held.
    Rigidbody2D* handle = Box("Handle", {0, -3}, {0.5f, 0.5f});
    handle->SetGravityScale(0);
    // The touch below aims at {0, -3}, so parenting must leave the handle at that place.
    handle->transform()->SetParent(cable->transform(), true);
    Steps(1);
    Down(0, {0, -3});
    Steps(3);
    ASSERT_TRUE(SyncMotorTarget::IsCableHeld());
    EXPECT_TRUE(sync->lastCableClicked);
    float before = sync->targetLeft->normalizedTranslation();
    Seconds(1);
    // Each step leads the partner ahead by `offset`: held, the pair creeps toward each other.
    EXPECT_GT(sync->targetLeft->normalizedTranslation(), before + 0.02f);
    EXPECT_NEAR(sync->targetRight->normalizedTranslation(),
                1 - sync->targetLeft->normalizedTranslation(), 0.02f);
    EXPECT_NEAR(sync->motorVLeft->targetPosition, 0.5f, 0.03f) << "lifting over 2 s";
    EXPECT_NEAR(sync->motorVRight->targetPosition, 0.5f, 0.03f);
    // 2.2 s of holding exceeds the 2 s lift, so exactly 1 shows that the target stops at its end.
    Seconds(1.2f);
    EXPECT_EQ(sync->motorVLeft->targetPosition, 1);

    Lift(0);
    Steps(1);
    EXPECT_FALSE(SyncMotorTarget::IsCableHeld());
    Seconds(1);
    EXPECT_NEAR(sync->motorVLeft->targetPosition, 0.5f, 0.05f) << "lowering again";
    Seconds(1.2f);
    EXPECT_EQ(sync->motorVRight->targetPosition, 0);
}

TEST_F(SyncMotorTargetTest, HoldingABodyThatIsNoCableIsNoCableHeld) {
    Rigidbody2D* crate = Box("Crate", {0, -3}, {1, 1});
    crate->SetGravityScale(0);
    Steps(1);
    Down(0, {0, -3});
    Steps(3);
    // Without a body in hand, the next check would pass for the wrong reason.
    ASSERT_NE(Held(0), nullptr);
    EXPECT_FALSE(SyncMotorTarget::IsCableHeld());
    EXPECT_EQ(sync->motorVLeft->targetPosition, 0);
}

}  // namespace
