/*
 * Each frame the load on a hinge is measured, and the time it has stayed above a threshold adds up
 * until one irreversible break is due. Update feeds MeasureLoad, which calls Break; Break swaps
 * the drawings and then sets two independent timelines going, a delayed tween that drives Swing
 * and the routine that ends the sub-scene. Start has to come first, because it hides the broken
 * drawing and collects the bodies whose gravity Swing changes.
 */
#include "game/puppets/HandDisconnectPuppet.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicPlayer.h"
#include "game/camera/MainCamera.h"
#include "game/core/SubSceneState.h"
#include "game/joints/HingeSpring.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(HandDisconnectPuppet)

void HandDisconnectPuppet::Reflect(engine::Reflector<HandDisconnectPuppet>& r) {
    r.Field("breakElement", &HandDisconnectPuppet::breakElement)
        .Field("disconnectForce", &HandDisconnectPuppet::disconnectForce)
        .Field("minBreakForceReachedTime", &HandDisconnectPuppet::minBreakForceReachedTime)
        .Field("connectedFinger", &HandDisconnectPuppet::connectedFinger)
        .Field("disconnectedFinger", &HandDisconnectPuppet::disconnectedFinger)
        .Field("disconnectSlotRenderer", &HandDisconnectPuppet::disconnectSlotRenderer)
        .Field("disconnectSlotSprite", &HandDisconnectPuppet::disconnectSlotSprite)
        .Field("unplugSound", &HandDisconnectPuppet::unplugSound)
        .Field("leftPivot", &HandDisconnectPuppet::leftPivot)
        .Field("handgelenk", &HandDisconnectPuppet::handgelenk);
}

void HandDisconnectPuppet::Start() {
    leftRbs.clear();
    if (engine::Rigidbody2D* pivot = leftPivot.get())
        for (engine::Rigidbody2D* rb : pivot->GetComponentsInChildren<engine::Rigidbody2D>(true))
            leftRbs.emplace_back(rb);
    // The broken drawing is hidden through its renderers alone, inactive children included, so
    // Break has to enable the same renderers again; the joined drawing is switched as a whole
    // object.
    if (engine::GameObject* broken = disconnectedFinger.get())
        for (auto* r : broken->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->SetEnabled(false);
    if (engine::GameObject* joined = connectedFinger.get()) joined->SetActive(true);
    if (!breakElement) engine::Log::Error(DebugName() + ": no 'breakElement' hinge to measure");
}

void HandDisconnectPuppet::Update() {
    engine::HingeJoint2D* hinge = breakElement.get();
    if (!hinge) return;
    // Pulled apart, the right hand draws the joint's connected body to the right: a negative
    // x reaction on the connected body is a positive load.
    MeasureLoad(-hinge->GetReactionForce(kLoadTimeStep).x, engine::Time::deltaTime());
}

void HandDisconnectPuppet::MeasureLoad(float load, float frameTime) {
    currentForce = load;
    // The time must be unbroken: a single frame at or below the threshold starts it again from
    // zero. With the defaults and frames of 0.2 s at a load of 300 it reads 0.2, 0.4, 0.6, so the
    // third frame breaks the hands; a load of exactly 250 does not count.
    breakForceReachedTime = load > disconnectForce ? breakForceReachedTime + frameTime : 0.0f;
    // The time may go on growing after the break, so without the flag Break would run again on
    // later frames.
    if (breakForceReachedTime > minBreakForceReachedTime && !broken) Break();
}

void HandDisconnectPuppet::Break() {
    broken = true;
    if (engine::GameObject* joined = connectedFinger.get()) joined->SetActive(false);
    if (MainCamera* camera = MainCamera::instance()) camera->Invert();
    if (engine::GameObject* apart = disconnectedFinger.get())
        for (auto* r : apart->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->SetEnabled(true);
    if (SoundDefinition* sound = unplugSound.get()) sound->Play(gameObject());
    if (MusicPlayer* music = MusicPlayer::instance()) music->Pause();
    if (engine::SpriteRenderer* slot = disconnectSlotRenderer.get())
        slot->sprite = disconnectSlotSprite;

    if (engine::Rigidbody2D* pivot = leftPivot.get()) {
        const engine::Vec3 start = pivot->transform()->position();
        const engine::Vec3 end = start + engine::Vec3{kSwingDistance, 0, 0};
        // A kinematic body ignores forces but still moves by its velocity. Both velocities are
        // therefore cleared, or the pivot would drift during the delay and jump back to `start`
        // when the tween begins.
        pivot->SetBodyType(engine::RigidbodyType2D::Kinematic);
        pivot->SetVelocity({0, 0});
        pivot->SetAngularVelocity(0);
        // The callbacks run seconds later, when the puppet may already be destroyed, so they hold
        // a Ref and look it up each time instead of using `this`.
        engine::Ref<HandDisconnectPuppet> self = this;
        SceneExtensions::DelayedAction(this, kSwingDelay, [self, start, end] {
            HandDisconnectPuppet* puppet = self.get();
            if (!puppet) return;
            engine::Tween::Value(puppet->gameObject(), 0, 1, kSwingSeconds)
                .SetEase(engine::Ease::InOutCubic)
                .OnUpdate([self, start, end](float t) {
                    if (HandDisconnectPuppet* p = self.get()) p->Swing(start, end, t);
                });
        });
    }
    // Counted from the break and not from the swing: the swing fills seconds 1 to 4.5 and the end
    // comes at 5. It also comes when there is no `leftPivot` to swing.
    StartRoutine(EndLater());
}

void HandDisconnectPuppet::Swing(engine::Vec3 start, engine::Vec3 end, float t) {
    engine::Rigidbody2D* pivot = leftPivot.get();
    if (!pivot) return;
    const float pi = engine::Mathf::PI;
    // The sine is 0 at both ends and 1 in the middle, so the path dips and returns to its starting
    // height. At t = 0.5 the pivot is 15 to the right, 2 down and turned to 25 degrees.
    pivot->transform()->SetPosition(start + (end - start) * t -
                                    engine::Vec3{0, kSwingDepth * std::sin(pi * t), 0});
    pivot->transform()->SetRotation(t * kSwingTurn);
    if (HingeSpring* wrist = handgelenk.get()) {
        // With the limits on, the hinge could stop the wrist short of the angle the spring aims
        // for.
        if (engine::HingeJoint2D* joint = wrist->joint.get()) joint->SetUseLimits(false);
        wrist->force = 1000;
        // Falls steadily from 0 through about -9.4 at t = 0.5 to -25 at t = 1.
        wrist->targetAngle = 15 * std::sin(pi * t / 2) - 40 * t;
    }
    for (auto& rb : leftRbs)
        if (rb) rb->SetGravityScale(4);
}

engine::Routine HandDisconnectPuppet::EndLater() {
    co_await engine::Seconds{kEndDelay};
    if (SubSceneState* sub = SubSceneState::Of(this))
        sub->End();
    else
        engine::Log::Error(DebugName() + ": not inside a sub-scene, nothing to end");
}

}  // namespace game
