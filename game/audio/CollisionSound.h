// An impact sound on a body: a contact at least speedThreshold fast plays the definition at
// this object, louder and higher the closer the impact speed comes to maxSpeed.
#pragma once
#include "engine/core/Component.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"

namespace game {

class CollisionSound : public engine::Component {
    ENGINE_CLASS(CollisionSound, engine::Component)
public:
    engine::AssetRef<SoundDefinition> sound;
    // World units per second.
    float speedThreshold = 1;
    float maxSpeed = 10;
    // Normalized volume and pitch at the threshold and at maxSpeed.
    float minVolume = 0.5f;
    float maxVolume = 1;
    float minPitch = 0.9f;
    float maxPitch = 1.1f;

    static void Reflect(engine::Reflector<CollisionSound>& r);
    // Plays for an impact of this relative speed; nothing below the threshold.
    void PlayImpact(float speed);
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
