#include "game/audio/ControlledAudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(ControlledAudioSource)

void ControlledAudioSource::Reflect(engine::Reflector<ControlledAudioSource>& r) {
    r.Field("followTarget", &ControlledAudioSource::followTarget)
        .Field("localPosition", &ControlledAudioSource::localPosition)
        .ExecutionOrder(1100);
}

void ControlledAudioSource::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
}

void ControlledAudioSource::Place() {
    if (engine::Transform* target = followTarget.get()) {
        transform()->SetPositionAndRotation(target->TransformPoint(localPosition),
                                            target->rotation());
    } else if (!followTarget.wasSet()) {
        transform()->SetPosition(localPosition);
    }
    // A target that was set and is gone leaves the sound where it was last: jumping to its
    // offset from the world origin would move a voice that is still speaking.
}

void ControlledAudioSource::LateUpdate() {
    Place();
    engine::AudioSource* s = audioSource.get();
    if (!s || (!s->isPlaying() && !s->loop)) engine::Destroy(gameObject());
}

void ControlledAudioSource::OnDisable() {
    engine::Destroy(gameObject());
}

}  // namespace game
