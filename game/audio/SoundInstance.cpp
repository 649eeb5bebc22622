#include "game/audio/SoundInstance.h"

#include <string>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundInstanceManager.h"
#include "game/audio/VirtualAudioListener.h"

namespace game {

ENGINE_REGISTER(SoundInstance)

namespace {
// Reads a source value between two bounds as 0..1; equal bounds read 0.
float Normalize(float value, float lo, float hi) {
    return hi != lo ? engine::Mathf::Clamp01((value - lo) / (hi - lo)) : 0.0f;
}
}  // namespace

void SoundInstance::Reflect(engine::Reflector<SoundInstance>& r) {
    // After every script has moved its sound owners, and after the camera has moved (sounds
    // played at the camera follow it).
    r.ExecutionOrder(1100);
}

void SoundInstance::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
}

engine::AudioSource* SoundInstance::Source() {
    engine::AudioSource* s = audioSource.get();
    if (!s)
        throw engine::Error("SoundInstance on '" + gameObject()->path() +
                            "': no AudioSource on its object");
    return s;
}

void SoundInstance::Init(SoundDefinition* def, engine::GameObject* ownerObject,
                         engine::AudioClip* clip, engine::Vec3 worldPosition, float volume,
                         float pitch, bool follow, float delay) {
    ++playId_;
    owner = ownerObject ? ownerObject->transform() : nullptr;
    definition = def;
    followOwner = follow;
    engine::Transform* parent = transform()->parent();
    localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    destroyWhenOwnerInactiveOrDestroyed = def->loop;

    if (def->randomVolume) {
        SetNormalizedVolume(engine::Random::value());
    } else if (def->fadeInTime > 0) {
        SetNormalizedVolume(0);
        // The fade goes to the volume the caller asked for.
        FadeToNormalized(volume, def->fadeInTime);
    } else {
        SetNormalizedVolume(volume);
    }
    SetNormalizedPitch(def->randomPitch ? engine::Random::value() : pitch);

    engine::AudioSource* s = Source();
    s->playOnAwake = false;
    s->clip.asset = clip;
    s->spread = 0;
    s->dopplerLevel = 0;
    s->spatialBlend = def->spatialBlend;
    s->loop = def->loop;
    s->minDistance = def->minDistance;
    s->maxDistance = def->maxDistance;
    s->outputAudioMixerGroup = def->mixerGroup;
    // The engine's roll-off is always linear between the two distances.

    UpdateTransform();
    if (delay > 0)
        s->PlayDelayed(delay);
    else
        s->Play();
}

float SoundInstance::normalizedVolume() {
    const SoundDefinition* def = definition.get();
    return Normalize(Source()->volume, def ? def->minVolume : 0, def ? def->maxVolume : 1);
}

void SoundInstance::SetNormalizedVolume(float value) {
    const SoundDefinition* def = definition.get();
    float lo = def ? def->minVolume : 0, hi = def ? def->maxVolume : 1;
    Source()->volume = lo + engine::Mathf::Clamp01(value) * (hi - lo);
}

float SoundInstance::normalizedPitch() {
    const SoundDefinition* def = definition.get();
    return Normalize(Source()->pitch, def ? def->minPitch : 1, def ? def->maxPitch : 1);
}

void SoundInstance::SetNormalizedPitch(float value) {
    const SoundDefinition* def = definition.get();
    float lo = def ? def->minPitch : 1, hi = def ? def->maxPitch : 1;
    Source()->pitch = lo + engine::Mathf::Clamp01(value) * (hi - lo);
}

engine::Vec3 SoundInstance::position() const {
    // Only a following sound keeps its place in the owner's space; for the others
    // localPosition already is the world point.
    engine::Transform* o = owner.get();
    return followOwner && o ? o->TransformPoint(localPosition) : localPosition;
}

void SoundInstance::SetPosition(engine::Vec3 world) {
    engine::Transform* o = owner.get();
    localPosition = followOwner && o ? o->InverseTransformPoint(world) : world;
}

void SoundInstance::UpdateTransform() {
    engine::Transform* o = owner.get();
    const SoundDefinition* def = definition.get();
    if (!o || !def) return;
    engine::Vec3 p = followOwner ? o->TransformPoint(localPosition) : localPosition;

    VirtualAudioListener* virtualListener = VirtualAudioListener::instance();
    if (!virtualListener) {
        VirtualAudioListener::WarnMissingOnce();
        transform()->SetPosition(p);
        return;
    }
    engine::Transform* listener = virtualListener->GetListenerTransform(def->listenerId);
    if (!listener)
        throw engine::Error("No listener found with id " + std::to_string(def->listenerId));
    // Where the sound lies seen from the listening point is where it lies from the real ears.
    engine::Vec3 heard = listener->InverseTransformPoint(p);
    transform()->SetPosition(virtualListener->transform()->TransformPoint(heard));
}

void SoundInstance::LateUpdate() {
    engine::AudioSource* s = audioSource.get();
    bool stopped = (!s || !s->isPlaying()) && !keepAliveWhenPaused;
    engine::Transform* o = owner.get();
    bool ownerGone =
        destroyWhenOwnerInactiveOrDestroyed && (!o || !o->gameObject()->activeInHierarchy());
    if ((stopped || ownerGone) && !isDestroying)
        StopAndDestroy(-1);
    else
        UpdateTransform();  // a fading-out sound keeps following
}

void SoundInstance::StopAndDestroy(float fadeOutTime) {
    if (isDestroying) return;
    if (fadeOutTime < 0) {
        const SoundDefinition* def = definition.get();
        fadeOutTime = def ? def->fadeOutTime : 0;
    }
    if (!(fadeOutTime > 0)) {
        DestroyMe();
        return;
    }
    engine::Tween fade = FadeToNormalized(0, fadeOutTime);
    engine::Ref<SoundInstance> self = this;
    fade.OnComplete([self] {
        if (SoundInstance* i = self.get()) i->DestroyMe();
    });
    // Set last: the fade above is refused once a stop is in progress.
    isDestroying = true;
}

engine::Tween SoundInstance::FadeToNormalized(float target, float time) {
    if (isDestroying) return {};
    engine::Tween::CancelAll(gameObject());
    engine::Ref<SoundInstance> self = this;
    return engine::Tween::Value(gameObject(), normalizedVolume(), target, time)
        .SetEase(engine::Ease::InOutCubic)
        .SetRealTime()
        .OnUpdate([self](float v) {
            if (SoundInstance* i = self.get()) i->SetNormalizedVolume(v);
        });
}

void SoundInstance::DestroyMe() {
    if (SoundInstanceManager* manager = SoundInstanceManager::instance()) {
        manager->Destroy(this);
    } else {
        // The pool went with its manager; nothing is left to return to.
        engine::Destroy(gameObject());
    }
}

void SoundInstance::ResetForPooling() {
    keepAliveWhenPaused = false;
    isDestroying = false;
    // Tweens outlive deactivation: a fade-in still running when the sound was stopped at
    // once would otherwise go on steering the volume of the next use.
    engine::Tween::CancelAll(gameObject());
    if (engine::AudioSource* s = audioSource.get(); s && s->clip) s->SetTime(0);
}

}  // namespace game
