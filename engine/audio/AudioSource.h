// Plays a clip from the place of its scene object: volume, pitch, loop, how far it is placed
// in space (spatial blend, spread, Doppler, linear roll-off between two distances) and the
// mixer group it feeds. Immediate and delayed starts, pause, and a settable position.
#pragma once
#include <string>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSpatial.h"
#include "engine/core/Component.h"
#include "engine/data/Asset.h"

namespace engine {

class AudioSource final : public Component {
    ENGINE_CLASS(AudioSource, Component)
public:
    AssetRef<AudioClip> clip;
    // Name of the mixer group it feeds; "" is Master.
    std::string outputAudioMixerGroup;
    // Plays each time the source becomes active and enabled.
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;         // 0..1
    float pitch = 1;          // 0..10; 0 holds the sound where it is
    float spatialBlend = 0;   // 0 flat (no place, no roll-off), 1 fully placed
    float spread = 0;         // degrees, 0..360: how wide a placed sound is
    float dopplerLevel = 1;   // 0 none
    float minDistance = 1;    // full volume up to here (world units)
    float maxDistance = 500;  // silent from here on, linear in between

    static void Reflect(Reflector<AudioSource>& r);

    // Starts from the beginning; a paused source goes on where it was instead. A source
    // that plays starts over. Logs a warning and does nothing without a clip or while the
    // source is inactive or disabled.
    void Play();
    // Play after `seconds` of real time (the device's clock: stops in the background).
    void PlayDelayed(float seconds);
    // Play when the device clock (AudioSystem::dspTime) reaches `dspTime`.
    void PlayScheduled(double dspTime);
    // Stops; the next Play starts over.
    void Stop();
    // Holds the sound (or the rest of a delayed start); UnPause or Play go on.
    void Pause();
    void UnPause();

    // Playing or waiting for a delayed start. A paused source is not playing.
    bool isPlaying();
    bool isPaused();
    // Playback position in seconds of the clip. Setting it outside the clip logs a warning
    // and clamps (looping sources wrap).
    float time();
    void SetTime(float seconds);

    // Used by the audio system.
    void Sync(const ListenerPose& listener, double realDeltaTime);
    VoiceId voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

private:
    // The voice on the current device, made on first need; 0 when it can't be.
    VoiceId EnsureVoice();
    // The device that holds this source's voice; null when it has none (any more).
    AudioDevice* VoiceDevice() const;
    void StartAt(double startClock);
    bool CanPlay(const char* what);

    VoiceId voice_ = 0;
    uint32_t deviceGeneration_ = 0;
    Vec3 lastPosition_;
    bool hasLastPosition_ = false;
    bool warnedPitch_ = false;
    bool warnedGroup_ = false;
};

}  // namespace engine
