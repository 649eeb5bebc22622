// Where mixed sound goes: a sound card (openal/), memory for tests (loopback/) or nowhere
// (MutedAudioDevice). Audio sources play through voices of the one current device; the
// device keeps their delayed starts on its own clock, so a start lands on the mixed sample.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/audio/AudioSamples.h"
#include "engine/core/Vector.h"

namespace engine {

// 0 is no voice.
using VoiceId = uint32_t;

// Scheduled counts as playing for the sources (a delayed start is under way).
enum class VoiceState { Stopped, Scheduled, Playing, Paused };

// What a voice sounds like, already worked out from the source, its bus and the listener.
struct VoiceParams {
    float gain = 1;   // linear: volume, bus gain and distance roll-off together
    float pitch = 1;  // playback rate; 0 holds the voice where it is, silent
    bool loop = false;
    // False plays the channels as they are (no placement at all).
    bool spatial = false;
    // Unit vector from the listener to the sound in the listener's own axes: x right, y up,
    // z forward (into the screen). The zero vector means straight ahead.
    Vec3 direction{0, 0, 1};
    // How wide the sound is around its direction, in radians: 0 a point, 2π all around.
    float extent = 6.2831853f;
    // Angle between the two channels of a placed stereo clip, in radians.
    float stereoWidth = 0;
    bool operator==(const VoiceParams&) const = default;
};

class AudioDevice {
public:
    explicit AudioDevice(std::string name);
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Names the backend in messages ("OpenAL Soft", "loopback", "muted").
    const std::string& name() const { return name_; }
    // False when nothing can be heard (no sound card); playback state still runs on.
    virtual bool audible() const { return true; }

    // A new voice, or 0 when the backend has none left (logged once).
    VoiceId CreateVoice();
    void DestroyVoice(VoiceId voice);

    // The voice keeps the samples alive while it holds them. Changing them stops the voice.
    void SetClip(VoiceId voice, std::shared_ptr<const AudioSamples> samples);
    const AudioSamples* clip(VoiceId voice) const;
    void SetParams(VoiceId voice, const VoiceParams& params);

    // Starts from the position set with SetTime (0 after Stop or the end) once the device
    // clock reaches `startClock`; at once when it has. A voice that plays starts over.
    void Play(VoiceId voice, double startClock);
    // Holds a playing voice where it is, or a delayed start with the delay left.
    void Pause(VoiceId voice);
    // Goes on after Pause; nothing otherwise.
    void Resume(VoiceId voice);
    // Stops and rewinds to the start.
    void Stop(VoiceId voice);

    VoiceState State(VoiceId voice);
    // Playback position in seconds of the clip.
    double Time(VoiceId voice);
    // Clamped into the clip; wraps for looping voices.
    void SetTime(VoiceId voice, double seconds);

    // Seconds of sound the device has put out since it opened. Stands still while paused.
    virtual double Clock() = 0;
    // The app went to the background (true) or came back: everything holds, the clock too.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Once a frame: starts delayed voices that are due and frees buffers nobody uses.
    // `realDeltaTime` drives devices without a clock of their own (the muted one).
    void Update(double realDeltaTime);

protected:
    struct Voice {
        bool used = false;
        VoiceState state = VoiceState::Stopped;
        double startClock = 0;  // when Scheduled
        double delayLeft = 0;   // when Paused out of Scheduled
        bool pausedWhileScheduled = false;
        double pendingTime = 0;  // position to start from, when not running
        std::shared_ptr<const AudioSamples> samples;
        VoiceParams params;
        uint32_t handle = 0;  // the backend's own id
    };

    // The backend's half. Voices reach these only in the states the names say.
    virtual bool OpenVoice(Voice& v) = 0;
    virtual void CloseVoice(Voice& v) = 0;
    virtual void AttachSamples(Voice& v) = 0;
    virtual void ApplyParams(Voice& v) = 0;
    virtual void StartVoice(Voice& v, double fromTime) = 0;
    virtual void PauseVoice(Voice& v) = 0;
    virtual void ResumeVoice(Voice& v) = 0;
    virtual void StopVoice(Voice& v) = 0;
    // False once a started voice has run to the end of its clip.
    virtual bool VoiceRunning(const Voice& v) = 0;
    virtual double VoiceTime(const Voice& v) = 0;
    virtual void SetVoiceTime(Voice& v, double seconds) = 0;
    virtual void PauseOutput(bool paused) = 0;
    virtual void UpdateBackend(double realDeltaTime) {}

    // Starts every scheduled voice whose time has come, at `now` on the device clock.
    void StartDueVoices(double now);
    // The earliest start still waiting, or a negative value when none waits.
    double NextScheduledStart() const;
    std::vector<Voice>& voices() { return voices_; }

private:
    Voice* Find(VoiceId voice);
    void Refresh(Voice& v);

    std::string name_;
    std::vector<Voice> voices_;  // index = id - 1
    std::vector<VoiceId> freeIds_;
    bool paused_ = false;
    bool warnedNoVoices_ = false;
};

}  // namespace engine
