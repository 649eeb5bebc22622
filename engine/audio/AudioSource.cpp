/*
 * Turns the fields of a scene component into the state of one device voice. A start checks the
 * source, gets a voice, pushes the fields through Sync and then hands the start time to the
 * device; the audio system calls the same Sync in every frame for the sources registered with it.
 * A voice id counts only together with the device generation it was made under. After a device
 * change the old id is therefore ignored, and stop, pause and resume do nothing until a start or
 * SetTime makes a new voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"

namespace engine {

ENGINE_REGISTER(AudioSource)

namespace {
// The range in Reflect and the warning text in Sync spell out the same 10, so change all three
// together.
constexpr float kMaxPitch = 10;

std::string SecondsText(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g s", s);
    return text;
}
}  // namespace

// The ranges given here do not bind code that writes the public fields directly, which is why Sync
// clamps volume and pitch itself.
void AudioSource::Reflect(Reflector<AudioSource>& r) {
    r.Field("clip", &AudioSource::clip)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume, FieldRange::Between(0, 1))
        .Field("pitch", &AudioSource::pitch, FieldRange::Between(0, 10))
        .Field("spatialBlend", &AudioSource::spatialBlend, FieldRange::Between(0, 1))
        .Field("spread", &AudioSource::spread, FieldRange::Between(0, 360))
        .Field("dopplerLevel", &AudioSource::dopplerLevel, FieldRange::Between(0, 5))
        .Field("minDistance", &AudioSource::minDistance, FieldRange::Between(0, kMaxCoordinate))
        .Field("maxDistance", &AudioSource::maxDistance, FieldRange::Between(0, kMaxCoordinate))
        .Method("Play", &AudioSource::Play)
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

AudioSource::~AudioSource() {
    // A source destroyed before it ever woke up gets no OnDestroy, but may hold a voice.
    OnDestroy();
}

// A stale id is overwritten without being destroyed, because its device took the voice along when
// it was replaced. The result is 0 when the device gives no voice; the next call then tries again.
VoiceId AudioSource::EnsureVoice() {
    AudioSystem& audio = AudioSystem::current();
    if (voice_ != 0 && deviceGeneration_ == audio.deviceGeneration()) return voice_;
    voice_ = audio.device().CreateVoice();
    deviceGeneration_ = audio.deviceGeneration();
    hasLastPosition_ = false;
    return voice_;
}

bool AudioSource::CanPlay(const char* what) {
    if (!isActiveAndEnabled()) {
        Log::Warning(std::string(what) + " on " + DebugName() +
                     ": the source is inactive or disabled; nothing plays");
        return false;
    }
    if (!clip) {
        Log::Warning(std::string(what) + " on " + DebugName() + ": the source has no clip");
        return false;
    }
    return true;
}

void AudioSource::StartAt(double startClock) {
    VoiceId v = EnsureVoice();
    if (v == 0) return;
    // Placed before it starts, so the first mixed frame already has the right level.
    AudioSystem& audio = AudioSystem::current();
    // Moves made before the start must not count as speed. With the flag cleared, Sync gives no
    // velocity and records the present place as the base for the next frame.
    hasLastPosition_ = false;
    Sync(audio.listenerPose(), 0);
    audio.device().Play(v, startClock);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (isPaused()) {
        // A clip changed during the pause stops the old one here: the new one starts over.
        Sync(AudioSystem::current().listenerPose(), 0);
        if (isPaused()) {
            UnPause();
            return;
        }
    }
    StartAt(AudioSystem::current().dspTime());
}

// A negative delay counts as 0. Unlike Play this does not look for a pause, so it asks for a new
// start instead of resuming.
void AudioSource::PlayDelayed(float seconds) {
    if (!CanPlay("PlayDelayed")) return;
    StartAt(AudioSystem::current().dspTime() + std::max(0.0f, seconds));
}

void AudioSource::PlayScheduled(double dspTime) {
    if (!CanPlay("PlayScheduled")) return;
    StartAt(dspTime);
}

// Uses find() and not current(), so that stopping or destroying a source during teardown never
// creates an audio system. The generation check matters because an old id could name another
// source's voice on the new device.
AudioDevice* AudioSource::VoiceDevice() const {
    AudioSystem* audio = AudioSystem::find();
    if (!audio || voice_ == 0 || deviceGeneration_ != audio->deviceGeneration()) return nullptr;
    return &audio->device();
}

void AudioSource::Stop() {
    if (AudioDevice* device = VoiceDevice()) device->Stop(voice_);
}

void AudioSource::Pause() {
    if (AudioDevice* device = VoiceDevice()) device->Pause(voice_);
}

void AudioSource::UnPause() {
    if (AudioDevice* device = VoiceDevice()) device->Resume(voice_);
}

bool AudioSource::isPlaying() {
    AudioDevice* device = VoiceDevice();
    if (!device) return false;
    VoiceState state = device->State(voice_);
    return state == VoiceState::Playing || state == VoiceState::Scheduled;
}

bool AudioSource::isPaused() {
    AudioDevice* device = VoiceDevice();
    return device && device->State(voice_) == VoiceState::Paused;
}

float AudioSource::time() {
    AudioDevice* device = VoiceDevice();
    return device ? static_cast<float>(device->Time(voice_)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!clip) {
        Log::Warning("time on " + DebugName() + ": the source has no clip to set a position in");
        return;
    }
    float length = clip->length();
    // A position past the end is normal for a looping source: with a 2 s clip, 2.5 warns without
    // loop and stays quiet with it. The check just logs; the device below gets the number as
    // given.
    if (seconds < 0 || (seconds > length && !loop)) {
        Log::Warning("time on " + DebugName() + ": " + SecondsText(seconds) + " lies outside '" +
                     clip->name + "' (" + SecondsText(length) + "); clamped");
    }
    VoiceId v = EnsureVoice();
    if (v == 0) return;
    AudioSystem& audio = AudioSystem::current();
    // The voice must hold this clip and know whether it loops before it takes the time.
    Sync(audio.listenerPose(), 0);
    audio.device().SetTime(v, seconds);
}

void AudioSource::Sync(const ListenerPose& listener, double realDeltaTime) {
    AudioDevice* voiceDevice = VoiceDevice();
    if (!voiceDevice) return;
    AudioDevice& device = *voiceDevice;
    AudioSystem& audio = AudioSystem::current();

    // Samples are compared by address, so an unchanged clip is not set again in every frame, which
    // would keep stopping it. Without a clip the pointer is null and the voice is emptied.
    const AudioClip* c = clip.get();
    std::shared_ptr<const AudioSamples> samples = c ? c->data() : nullptr;
    // A new clip stops the old one: the voice plays what the field says or nothing.
    if (device.clip(voice_) != samples.get()) device.SetClip(voice_, samples);

    // The flag is never cleared, so a source that keeps a bad pitch logs once and not in every
    // frame. The group warning below works the same way.
    if ((pitch < 0 || pitch > kMaxPitch) && !warnedPitch_) {
        warnedPitch_ = true;
        Log::Warning(DebugName() + ": pitch " + std::to_string(pitch) +
                     " lies outside 0..10; clamped");
    }
    // Looked up by name at each sync, so a changed field or a group added later takes effect
    // without a restart.
    AudioMixerGroup* group = audio.mixer().Find(outputAudioMixerGroup);
    if (!group) {
        if (!warnedGroup_) {
            warnedGroup_ = true;
            Log::Warning(DebugName() + ": there is no mixer group '" + outputAudioMixerGroup +
                         "'; it plays through Master");
        }
        group = &audio.mixer().master();
    }

    SourceMix mix;
    // The group's gain already includes its parents: volume 0.5 through a group with gain 0.8
    // gives 0.4.
    mix.gain = std::clamp(volume, 0.0f, 1.0f) * group->gain();
    mix.pitch = std::clamp(pitch, 0.0f, kMaxPitch);
    mix.loop = loop;
    mix.stereo = c && c->channels() == 2;
    mix.spatialBlend = spatialBlend;
    mix.spread = spread;
    mix.dopplerLevel = dopplerLevel;
    mix.minDistance = minDistance;
    mix.maxDistance = maxDistance;
    mix.position = transform()->position();
    // Speed is the move since the last recorded place over real time: 2 units in 0.5 s give 4
    // units per second. Without a recorded place or elapsed time it keeps its default.
    if (hasLastPosition_ && realDeltaTime > 0) {
        mix.velocity = (mix.position - lastPosition_) / static_cast<float>(realDeltaTime);
    }
    // A sync with no elapsed time leaves an existing base alone. Otherwise a call from Play or
    // SetTime in mid-frame would swallow part of the move, and the next frame would measure too
    // low a speed.
    if (realDeltaTime > 0 || !hasLastPosition_) {
        lastPosition_ = mix.position;
        hasLastPosition_ = true;
    }
    device.SetParams(voice_, AudioSpatial::Place(mix, listener));
}

void AudioSource::OnEnable() {
    AudioSystem::current().Add(this);
    if (playOnAwake && clip) Play();
}

// Stop keeps the voice for the next time the source is enabled; OnDestroy is what gives it back.
void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* audio = AudioSystem::find()) audio->Remove(this);
}

// May run twice, once as the callback and once from the destructor. Clearing the id makes the
// second run find no voice, and removing an absent source changes nothing.
void AudioSource::OnDestroy() {
    if (AudioDevice* device = VoiceDevice()) device->DestroyVoice(voice_);
    if (AudioSystem* audio = AudioSystem::find()) audio->Remove(this);
    voice_ = 0;
}

}  // namespace engine
