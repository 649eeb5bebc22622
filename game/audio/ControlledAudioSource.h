// Keeps a bare audio source (one that AudioUtils.PlayClip started) on the object it was
// attached to, and removes it once it has finished.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace game {

class ControlledAudioSource : public engine::Component {
    ENGINE_CLASS(ControlledAudioSource, engine::Component)
public:
    engine::Ref<engine::AudioSource> audioSource;
    // May be unset: localPosition is then a world position.
    engine::Ref<engine::Transform> followTarget;
    engine::Vec3 localPosition;

    static void Reflect(engine::Reflector<ControlledAudioSource>& r);

    // Moves the object to where it belongs now.
    void Place();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace game
