/*
 * Plays a sound when a 2D collision is fast enough, with volume and pitch chosen by the impact
 * speed. The collision callback passes on the length of the relative velocity, and PlayImpact
 * turns it into one factor that drives both values.
 */
#include "game/audio/CollisionSound.h"

#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Collision2D.h"

namespace game {

ENGINE_REGISTER(CollisionSound)

void CollisionSound::Reflect(engine::Reflector<CollisionSound>& r) {
    r.Field("sound", &CollisionSound::sound)
        .Field("speedThreshold", &CollisionSound::speedThreshold)
        .Field("maxSpeed", &CollisionSound::maxSpeed)
        .Field("minVolume", &CollisionSound::minVolume)
        .Field("maxVolume", &CollisionSound::maxVolume)
        .Field("minPitch", &CollisionSound::minPitch)
        .Field("maxPitch", &CollisionSound::maxPitch);
}

void CollisionSound::OnCollisionEnter2D(const engine::Collision2D& collision) {
    PlayImpact(collision.relativeVelocity.magnitude());
}

void CollisionSound::PlayImpact(float speed) {
    // A speed exactly at the threshold still plays, at the minimum volume and pitch.
    if (speed < speedThreshold) return;
    SoundDefinition* def = sound.get();
    if (!def) return;
    // With a threshold of 2 and a maxSpeed of 10, speed 6 gives 0.5, and speeds above 10 stay at
    // 1. Equal limits would divide by zero, so n is then 0 and the minimum values apply at any
    // speed that passes.
    float n = maxSpeed != speedThreshold
                  ? engine::Mathf::Clamp01((speed - speedThreshold) / (maxSpeed - speedThreshold))
                  : 0.0f;
    def->Play(gameObject(), minVolume + n * (maxVolume - minVolume),
              minPitch + n * (maxPitch - minPitch));
}

}  // namespace game
