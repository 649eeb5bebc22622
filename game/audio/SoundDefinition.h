// A sound effect as a designer describes it: the clips it may play and how one is chosen,
// volume and pitch ranges, repeat throttling, 3D settings, fades and the listening point
// that hears it. A data asset ({"class": "SoundDefinition", "fields": {...}} under
// data/assets/sounds/). Scripts play it and steer the SoundInstance they get back.
#pragma once
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Asset.h"
#include "game/audio/SelectMode.h"

namespace game {

class SoundDefinitionPlayer;
class SoundInstance;

class SoundDefinition : public engine::Asset {
    ENGINE_CLASS(SoundDefinition, engine::Asset)
public:
    // A played definition must hold at least one clip.
    std::vector<engine::AssetRef<engine::AudioClip>> clips;
    // Each play picks a random normalized volume (the given one and the fade-in are unused).
    bool randomVolume = false;
    // Source volume at normalized volume 0 and 1.
    float minVolume = 0;
    float maxVolume = 1;
    bool randomPitch = false;
    // Source pitch at normalized pitch 0 and 1.
    float minPitch = 1;
    float maxPitch = 1;
    // Length of the repeat window in real seconds, and how many further plays it accepts.
    float minTimeDelay = 0;
    int playCountBetweenMinTimeDelaySteps = 0;
    // 0 flat, 1 fully positional.
    float spatialBlend = 1;
    // The clip loops; a looping instance also stops when its owner goes away.
    bool loop = false;
    SelectMode selectMode = SelectMode::Random;
    // The mixer group the source feeds ("" is Master).
    std::string mixerGroup;
    // Full volume up to minDistance, silent from maxDistance, linear between (world units).
    float minDistance = 50;
    float maxDistance = 400;
    // Seconds; 0 = none. fadeOutTime is used when a stop names no time of its own.
    float fadeInTime = 0;
    float fadeOutTime = 0;
    // Index of the listening point in VirtualAudioListener.
    int listenerId = 0;

    static void Reflect(engine::Reflector<SoundDefinition>& r);
    // Checks the designer's values; throws engine::Error naming the file and the field.
    void OnLoaded() override;

    // The forms scripts use. Each returns null when the play was refused (audio switched
    // off, throttled, no clips, no instance manager): callers treat null as nothing playing.
    // Plays at the owner's world position now, not following it; for designer events.
    void Play(engine::GameObject* owner);
    SoundInstance* Play(engine::GameObject* owner, float volume, float pitch);
    // At a world position, not following.
    SoundInstance* Play(engine::GameObject* owner, engine::Vec3 position, float volume,
                        float pitch);
    // At the owner with no offset, following it.
    SoundInstance* PlayFollowing(engine::GameObject* owner, float volume, float pitch);

    // The definition's own player, made on first use ("Sound: <name>" under the container).
    SoundDefinitionPlayer* playerInstance();
    // "__SOUNDPLAYERS", the parent of every player; made on first use.
    static engine::GameObject* container();
    // The name players and messages show: the file name without folder and ending.
    std::string displayName() const;

private:
    // Called by the data-bound "Play": a scene object or any component of it.
    void PlayFromData(engine::Object* owner);
    SoundInstance* PlayThroughPlayer(engine::GameObject* owner, engine::Vec3 position, float volume,
                                     float pitch, bool follow);

    engine::Ref<SoundDefinitionPlayer> player_;
    static inline engine::Ref<engine::GameObject> container_;
};

}  // namespace game
