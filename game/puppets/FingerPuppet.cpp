/*
 * Switches a jointed finger between a locked and a hanging state. SetStiff records the wanted
 * state and, when stiffening, runs a tween that blends from a snapshot of the present pose to the
 * start pose. SetAnimationMode makes the bodies kinematic for that blend, then dynamic again, and
 * picks locks or hinge springs from stiff_. Update separately turns the bodies' mean speed into
 * the sound's pitch.
 */
#include "game/puppets/FingerPuppet.h"

#include <cmath>
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/tween/Tween.h"
#include "game/joints/HingeSpring.h"
#include "game/joints/LockHinge.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/puppets/PuppetPose.h"
#include "game/puppets/PuppetPoseUtils.h"

namespace game {

ENGINE_REGISTER(FingerPuppet)

void FingerPuppet::Reflect(engine::Reflector<FingerPuppet>& r) {
    r.Field("sound", &FingerPuppet::sound)
        .Field("minVol", &FingerPuppet::minVol)
        .Field("maxVol", &FingerPuppet::maxVol)
        .Field("minPitch", &FingerPuppet::minPitch)
        .Field("maxPitch", &FingerPuppet::maxPitch)
        .Field("minSoundVelocity", &FingerPuppet::minSoundVelocity)
        .Field("maxSoundVelocity", &FingerPuppet::maxSoundVelocity);
}

void FingerPuppet::Awake() {
    for (auto* lock : GetComponentsInChildren<LockHinge>(true)) locks.emplace_back(lock);
    for (auto* spring : GetComponentsInChildren<HingeSpring>(true)) hingeSprings.emplace_back(spring);
    springJoint = GetComponentInChildren<engine::SpringJoint2D>(true);
    puppet = GetComponent<PhysicalPuppet>();
    if (!springJoint) engine::Log::Error(DebugName() + ": no spring joint to hold the finger");
    if (!puppet) engine::Log::Error(DebugName() + ": no PhysicalPuppet beside it");
    engine::GameObject* main = gameObject();
    if (PhysicalPuppet* p = puppet.get())
        if (p->mainObject) main = p->mainObject.get();
    // Searched from the puppet's mainObject when there is one, so the list can also hold bodies
    // outside this object's own children.
    for (auto* rb : main->GetComponentsInChildren<engine::Rigidbody2D>(true)) rbs.emplace_back(rb);
    currPose = gameObject()->AddComponent<PuppetPose>();
    // stiff_ starts out false, so this call passes the early return in SetStiff. It comes last
    // because it uses the lists, the joint and currPose gathered above.
    SetStiff(true);
}

void FingerPuppet::SetStiff(bool s) {
    if (s == stiff_) return;
    // A blend still running would go on posing the bodies after the finger has gone limp, so it is
    // cancelled before either state is set up.
    engine::Tween::CancelAll(gameObject());
    // Must be set before SetAnimationMode(false), which reads it to choose between locks and hinge
    // springs.
    stiff_ = s;
    if (engine::SpringJoint2D* spring = springJoint.get()) spring->SetEnabled(s);
    if (!s) {
        SetAnimationMode(false);
        return;
    }
    SetAnimationMode(true);
    PhysicalPuppet* p = puppet.get();
    PuppetPose* pose = currPose.get();
    if (!p || !pose || !p->startPose) return;
    // The snapshot is the fixed starting end of the blend: v = 0 gives this pose and v = 1 the
    // start pose.
    pose->SavePuppetPose(*p);
    engine::Ref<FingerPuppet> self = this;
    engine::Tween::Value(gameObject(), 0, 1, kStiffenSeconds)
        .SetEase(engine::Ease::InOutCubic)
        .OnUpdate([self](float v) {
            FingerPuppet* f = self.get();
            if (!f || !f->currPose || !f->puppet || !f->puppet->startPose) return;
            PuppetPoseUtils::MoveToPoseLerp(*f->currPose, *f->puppet->startPose, v);
        })
        .OnComplete([self] {
            if (FingerPuppet* f = self.get()) f->SetAnimationMode(false);
        });
}

void FingerPuppet::SetStiffImmediately() {
    // Takes the place of a running blend: the start pose is applied in one step, then the bodies
    // are released just as the blend's completion would do. stiff_ and the spring joint keep their
    // values.
    engine::Tween::CancelAll(gameObject());
    if (PhysicalPuppet* p = puppet.get())
        if (PuppetPose* start = p->startPose.get()) start->ApplySavedPose();
    SetAnimationMode(false);
}

void FingerPuppet::SetAnimationMode(bool animOn) {
    engine::GameObject* main = gameObject();
    if (PhysicalPuppet* p = puppet.get())
        if (p->mainObject) main = p->mainObject.get();
    for (auto& ref : rbs) {
        engine::Rigidbody2D* rb = ref.get();
        // The main object's own body may be in the list; its body type is left alone in both
        // directions.
        if (!rb || rb->gameObject() == main) continue;
        rb->SetBodyType(animOn ? engine::RigidbodyType2D::Kinematic
                               : engine::RigidbodyType2D::Dynamic);
    }
    if (!animOn) {
        for (auto& ref : locks) {
            LockHinge* lock = ref.get();
            if (!lock) continue;
            if (engine::HingeJoint2D* hinge = lock->hinge()) {
                // The blend turned the limb the short way; the hinge still counts the whole
                // turns it made while limp. Turning its body back by those turns unwinds it.
                float angle = hinge->jointAngle();
                if (std::fabs(angle) >= 360) {
                    // Truncation drops the part turn and keeps the sign. A joint angle of 800
                    // gives 720, so the body turns back by 720 and 80 remains; -400 gives -360, so
                    // it turns forward by 360.
                    float turns = 360 * std::trunc(angle / 360);
                    engine::Transform* body = hinge->transform();
                    body->SetRotation(body->rotation() - turns);
                }
            }
            lock->SetEnabled(stiff_);
        }
        for (auto& ref : hingeSprings)
            if (HingeSpring* spring = ref.get()) spring->SetEnabled(!stiff_);
    }
    isAnimating = animOn;
}

void FingerPuppet::Update() {
    float v = 0;
    int n = 0;
    for (auto& ref : rbs)
        if (engine::Rigidbody2D* rb = ref.get()) {
            v += rb->velocity().magnitude();
            ++n;
        }
    if (n > 0) v /= static_cast<float>(n);
    float range = maxSoundVelocity - minSoundVelocity;
    // Equal speed limits would divide by zero, so they give t = 0. With the default limits 0 and
    // 3, a mean speed of 1.5 gives t = 0.5 and a pitch of 1.
    float t = range == 0 ? 0.0f : engine::Mathf::Clamp01((v - minSoundVelocity) / range);
    if (engine::AudioSource* source = sound.get()) {
        source->pitch = minPitch + t * (maxPitch - minPitch);
        // The rattle is kept silent: its speed-dependent volume is multiplied by nothing.
        source->volume = (minVol + t * (maxVol - minVol)) * 0;
    }
}

}  // namespace game
