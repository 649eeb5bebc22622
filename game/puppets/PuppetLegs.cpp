/*
 * A sideways pull on a hinge becomes single steps of a sprite animation, counted in `currentStep`.
 * Awake finds the puppet and player and moves the puppet to its starting step, and Start
 * subscribes to the end of animations. Update takes a new step only once the previous one has
 * finished, and OnDestroy ends the subscription.
 */
#include "game/puppets/PuppetLegs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/animation/SpriteAnimationPlayer.h"
#include "game/animation/SpriteUtils.h"
#include "game/core/FrameTime.h"
#include "game/puppets/PhysicalPuppet.h"

namespace game {

ENGINE_REGISTER(PuppetLegs)

void PuppetLegs::Reflect(engine::Reflector<PuppetLegs>& r) {
    r.Field("leftAnimName", &PuppetLegs::leftAnimName)
        .Field("rightAnimName", &PuppetLegs::rightAnimName)
        .Field("forceHinge", &PuppetLegs::forceHinge)
        .Field("walkDir", &PuppetLegs::walkDir);
}

// The offsets are static and outlive any pair of legs, so values set by a scene script stay in
// force until this puts them back.
void PuppetLegs::ResetToDefaults() {
    startStepOffset = 10;
    minStepOffset = 15;
    maxStepOffset = 0;
}

void PuppetLegs::Awake() {
    puppet = GetComponentInParent<PhysicalPuppet>();
    animationPlayer = GetComponent<SpriteAnimationPlayer>();
    if (!puppet) engine::Log::Error(DebugName() + ": no PhysicalPuppet above the legs");
    if (!animationPlayer)
        engine::Log::Error(DebugName() + ": the legs need a SpriteAnimationPlayer on their object");
    // One step to the right, in world units.
    engine::Vec3 step{};
    AnimationManager* manager = AnimationManager::current();
    const std::string right = "anim-" + rightAnimName;
    if (SpriteAnimation* anim = manager ? manager->FindAnimation(right) : nullptr)
        step = SpriteUtils::GetAddedWorldOffsets(*anim, 0);
    else
        engine::Log::Error(DebugName() + ": no step animation \"" + right + "\"");
    if (PhysicalPuppet* p = puppet.get()) {
        // Must come before the Translate below, and the puppet's own Awake may not have run yet;
        // otherwise the poses could be recorded after the move.
        p->CreatePosesIfNotExisting();
        engine::GameObject* main = p->mainObject ? p->mainObject.get() : p->gameObject();
        main->transform()->Translate(step * static_cast<float>(startStepOffset * dir()));
    }
    currentStep = dir() * startStepOffset;
}

void PuppetLegs::Start() {
    SpriteAnimationPlayer* player = animationPlayer.get();
    if (SpriteAnimationControllerBase* c = player ? player->controller.get() : nullptr)
        finishedId_ = c->OnAnimationFinished.Add(
            [this](const std::string&) { animFinishTime = FrameTime(); });
}

void PuppetLegs::OnDestroy() {
    SpriteAnimationPlayer* player = animationPlayer.get();
    if (SpriteAnimationControllerBase* c = player ? player->controller.get() : nullptr)
        if (finishedId_) c->OnAnimationFinished.Remove(finishedId_);
    finishedId_ = 0;
}

bool PuppetLegs::StepPlaying() {
    SpriteAnimationPlayer* player = animationPlayer.get();
    return player && player->IsPlaying();
}

bool PuppetLegs::minReached() {
    // `currentStep` changes when a step begins, so the check on the animation makes this true only
    // after the last step has been played out.
    return currentStep == dir() * minStepOffset && !StepPlaying();
}

bool PuppetLegs::maxReached() {
    return currentStep == dir() * maxStepOffset && !StepPlaying();
}

void PuppetLegs::Update() {
    SpriteAnimationPlayer* player = animationPlayer.get();
    engine::HingeJoint2D* hinge = forceHinge.get();
    if (!player || !hinge) return;
    // The clock must have moved past the finish time, so a new step cannot start at the very
    // moment the last one ended.
    if (StepPlaying() || !(FrameTime() - animFinishTime > 0)) return;
    const float f = hinge->GetReactionForce(kForceTimeStep).x;
    if (!(std::abs(f) > kStepForce)) return;
    const int a = dir() * minStepOffset, b = dir() * maxStepOffset;
    // Walking left mirrors the range, so the bounds need sorting: the defaults give 0 to 15 for
    // right and -15 to 0 for left.
    const int lo = std::min(a, b), hi = std::max(a, b);
    // The sign of the pull picks the direction, whatever `walkDir` is: at step 10 a pull of -250
    // leads to step 9. At a bound neither the count nor the animation changes.
    if (f < 0) {
        if (currentStep > lo) {
            --currentStep;
            player->Play("anim-" + leftAnimName);
        }
    } else if (currentStep < hi) {
        ++currentStep;
        player->Play("anim-" + rightAnimName);
    }
}

}  // namespace game
