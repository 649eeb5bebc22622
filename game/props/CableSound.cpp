// The cable's three looping sounds: dragging while links touch things, a swish of air
// while they move fast, a creak while the joints pull hard.
#include <cmath>
#include "engine/core/Error.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/props/Cable.h"

namespace game {

namespace {
using engine::Mathf::Clamp01;

// Four links in contact give the full drag volume.
constexpr float kContactShare = 0.25f;
// Mean link speeds (world units a second) of the full drag and air sounds.
constexpr float kDragFullSpeed = 10;
constexpr float kAirFullSpeed = 20;
// The creak rises between these mean joint forces.
constexpr float kTensionStartForce = 120;
constexpr float kTensionRange = 80;

// The joint's pull over the reaction time step. Before its first physics step Box2D's
// distance joint reports from an unset direction (not a number, at times): that pull is 0,
// or it would poison the smoothed mean for good.
float PullOf(const engine::Joint2D& joint) {
    const float f = joint.GetReactionForce(Cable::kReactionTimeStep).magnitude();
    return std::isfinite(f) ? f : 0.0f;
}
}  // namespace

void Cable::StartSounds() {
    const std::string who = "cable " + gameObject()->path() + ": ";
    for (const auto& [sound, name] :
         {std::pair{&dragSound, "dragSound"}, std::pair{&moveAirSound, "moveAirSound"},
          std::pair{&tensionSound, "tensionSound"}})
        if (!sound->get()) throw engine::Error(who + name + " is not set");
    engine::GameObject* at = soundPosition.get();
    dragSoundSource = dragSound->PlayFollowing(at, 0, 1);
    moveAirSoundSource = moveAirSound->PlayFollowing(at, 0, 1);
    tensionSoundSource = tensionSound->PlayFollowing(at, 0, 1);
}

void Cable::SetSource(SoundInstance* instance, float volume, float pitch) const {
    // A pooled instance that went back (its owner gone) may since play another sound.
    if (!instance || !instance->audioSource || !instance->isActiveAndEnabled() ||
        instance->owner.get() != soundPosition->transform())
        return;
    instance->audioSource->volume = volume;
    instance->audioSource->pitch = pitch;
}

void Cable::UpdateSound() {
    if (!built_) return;
    // An item destroyed from outside leaves the sound where it last was.
    if (startItem && endItem) {
        const engine::Vec3 a = startItem->transform()->position();
        const engine::Vec3 b = endItem->transform()->position();
        soundPosition->transform()->SetPosition((a + b) * 0.5f);
    }

    float speedSum = 0, forceSum = 0;
    int colliding = 0, hinged = 0;
    for (auto& item : cableItems) {
        CableItem* link = item.get();
        if (!link) continue;
        if (link->rb2d) speedSum += link->rb2d->velocity().magnitude();
        if (engine::HingeJoint2D* joint = link->joint.get()) {
            forceSum += PullOf(*joint);
            ++hinged;
        }
        if (link->isColliding) ++colliding;
    }
    const int n = static_cast<int>(cableItems.size());
    const float k = Clamp01(5 * engine::Time::deltaTime());
    smoothCollisionVolumeMultiplier +=
        (Clamp01(colliding * kContactShare) - smoothCollisionVolumeMultiplier) * k;
    avgMovement += (speedSum / static_cast<float>(n) - avgMovement) * k;
    // A single link has no hinge of its own: its mean force is taken as 0, not 0 / 0.
    float meanForce = hinged > 0 ? forceSum / static_cast<float>(hinged) : 0.0f;
    // While the length limit holds the cable taut it carries the pull that every hinge
    // would carry without it; the creak must still hear that pull.
    if (engine::DistanceJoint2D* limit = lengthLimitJoint.get()) meanForce += PullOf(*limit);
    avgReactionForce += (meanForce - avgReactionForce) * k;

    const float drag = Clamp01(avgMovement / kDragFullSpeed);
    SetSource(dragSoundSource.get(),
              volumeMultiplier * smoothCollisionVolumeMultiplier * 0.5f * drag, 0.5f + 1.5f * drag);
    const float air = Clamp01(avgMovement / kAirFullSpeed);
    SetSource(moveAirSoundSource.get(), volumeMultiplier * 0.1f * air, 0.5f + air);
    const float tension = Clamp01((avgReactionForce - kTensionStartForce) / kTensionRange);
    SetSource(tensionSoundSource.get(), volumeMultiplier * 0.5f * tension, 0.5f + tension);
}

}  // namespace game
