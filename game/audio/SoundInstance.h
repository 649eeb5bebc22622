// One playing sound of a definition: a pooled scene object with an audio source. Scripts
// steer it with volume and pitch between 0 and 1, move it, and stop it with a fade on real
// time. It follows its owner when asked, is heard from the definition's listening point, and
// goes back to the pool when its clip ends, when it is stopped, or (looping) when its owner
// goes away.
#pragma once
#include <cstdint>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"
#include "game/util/IPoolReturnHandler.h"

namespace game {

class SoundDefinition;

class SoundInstance : public engine::Component, public IPoolReturnHandler {
    ENGINE_CLASS(SoundInstance, engine::Component)
public:
    engine::Ref<engine::AudioSource> audioSource;
    // An instance whose source is not playing is kept when set. Nothing sets it; pooling
    // clears it.
    bool keepAliveWhenPaused = false;
    // Init sets it to the definition's loop flag.
    bool destroyWhenOwnerInactiveOrDestroyed = true;
    engine::Ref<SoundDefinition> definition;
    // The transform of the scene object that played it.
    engine::Ref<engine::Transform> owner;
    bool followOwner = false;
    // Following: the offset in the owner's local space; otherwise the sound's world position.
    engine::Vec3 localPosition;
    // A stop is in progress.
    bool isDestroying = false;

    static void Reflect(engine::Reflector<SoundInstance>& r);

    // Called once per use by the definition's player.
    void Init(SoundDefinition* definition, engine::GameObject* owner, engine::AudioClip* clip,
              engine::Vec3 position, float normalizedVolume, float normalizedPitch,
              bool followOwner, float delay);

    // Source volume between the definition's bounds as 0..1 (0 when the bounds are equal);
    // writes are clamped to 0..1.
    float normalizedVolume();
    void SetNormalizedVolume(float value);
    float normalizedPitch();
    void SetNormalizedPitch(float value);
    // localPosition as a world point through the owner; a write stores the point in the
    // owner's space.
    engine::Vec3 position() const;
    void SetPosition(engine::Vec3 world);

    // Stops and returns to the pool, after a fade of `fadeOutTime` real seconds (negative:
    // the definition's fadeOutTime; 0: at once, inside the call). Does nothing during a stop.
    void StopAndDestroy(float fadeOutTime = -1);
    // Fades the normalized volume on real time; none (and no change) during a stop.
    engine::Tween FadeToNormalized(float targetNormalizedVolume, float time);

    // Places the source: the sound's point relative to the listening point becomes its place
    // relative to the real listener. Throws engine::Error "No listener found with id <id>".
    void UpdateTransform();
    void DestroyMe();
    void ResetForPooling() override;

    // Counts the uses of this pooled object: a holder that kept the number of its play can
    // tell that the instance has since gone back and now plays something else.
    uint32_t playId() const { return playId_; }
    bool IsPlay(uint32_t id) const { return playId_ == id && isActiveAndEnabled(); }

    void Awake() override;
    void LateUpdate() override;

private:
    engine::AudioSource* Source();
    uint32_t playId_ = 0;
};

}  // namespace game
