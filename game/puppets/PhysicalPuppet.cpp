/*
 * A puppet's physical life runs from recording its posture, through a gradual return of gravity,
 * to a blend back to the end pose. Awake collects the bodies and poses, and Start scales the
 * gravity of those bodies, so it relies on Awake's list. FinishPhysics leaves the movement to
 * PuppetPoseAnimator and only afterwards runs the callback and finishes the template instance.
 */
#include "game/puppets/PhysicalPuppet.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/puppets/PuppetPose.h"
#include "game/puppets/PuppetPoseAnimator.h"

namespace game {

ENGINE_REGISTER(PhysicalPuppet)

void PhysicalPuppet::Reflect(engine::Reflector<PhysicalPuppet>& r) {
    r.Field("mainObject", &PhysicalPuppet::mainObject)
        .Field("startPose", &PhysicalPuppet::startPose)
        .Field("endPose", &PhysicalPuppet::endPose)
        .Field("fadeInGravity", &PhysicalPuppet::fadeInGravity)
        .MethodFn<float>("FinishPhysics",
                         [](PhysicalPuppet& p, float time) { p.FinishPhysics(time); });
}

void PhysicalPuppet::Awake() {
    if (!mainObject) mainObject = gameObject();
    allRigidbodies.clear();
    for (engine::Rigidbody2D* body : GetComponentsInChildren<engine::Rigidbody2D>(true))
        allRigidbodies.emplace_back(body);
    CreatePosesIfNotExisting();
}

// Awake calls this, and so does PuppetLegs before it moves the puppet. Whichever comes first
// records the poses; the later call finds them set and keeps them.
void PhysicalPuppet::CreatePosesIfNotExisting() {
    if (!mainObject) mainObject = gameObject();
    if (!startPose) {
        startPose = gameObject()->AddComponent<PuppetPose>();
        startPose->SavePuppetPose(*this);
    }
    if (!endPose) {
        endPose = mainObject->AddComponent<PuppetPose>();
        endPose->SavePuppetPose(*this);
    }
}

void PhysicalPuppet::Start() {
    if (!fadeInGravity) return;
    // The original scales must be read before apply(0) overwrites them. Each step multiplies the
    // original, not the current value, so a body with scale 2 has 0.5 at a share of 0.25 and ends
    // at 2 again.
    std::vector<std::pair<engine::Ref<engine::Rigidbody2D>, float>> scales;
    for (const auto& body : allRigidbodies)
        if (body) scales.emplace_back(body, body->gravityScale());
    auto apply = [scales](float value) {
        const float share = std::clamp(value, 0.0f, 1.0f);
        for (const auto& [body, scale] : scales)
            if (body) body->SetGravityScale(share * scale);
    };
    // Weightless from the first physics step on, not only from the tween's first step.
    apply(0);
    engine::Tween::Value(gameObject(), 0, 1, kGravityFadeSeconds)
        .SetEase(engine::Ease::InOutCubic)
        .OnUpdate(apply);
}

void PhysicalPuppet::FinishPhysics(float time, std::function<void()> callback) {
    // The flag is not cleared when the routine ends, so a second call does nothing and its
    // callback is not called.
    if (finishing) return;
    finishing = true;
    StartRoutine(FinishRoutine(time, std::move(callback)));
}

engine::Routine PhysicalPuppet::FinishRoutine(float time, std::function<void()> callback) {
    auto* animator = GetComponent<PuppetPoseAnimator>();
    if (!animator) animator = gameObject()->AddComponent<PuppetPoseAnimator>();
    // Waits for the whole blend, so the callback sees the puppet in its end pose; without an end
    // pose it follows at once.
    if (endPose) co_await animator->AnimateToPose(this, time, engine::Ease::InOutCubic);
    if (callback) callback();
    if (auto* instance = GetComponent<AnimationTemplateInstance>())
        instance->Finish();
    else
        engine::Log::Error(DebugName() + ": no AnimationTemplateInstance to finish on its object");
}

}  // namespace game
