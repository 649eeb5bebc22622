// The audio of the running engine: the one output device, the mixer groups, the clips of
// the run, and late in every frame the place, gain and pitch of every source. It starts on a
// muted device; the app opens the sound card, tests mix into a loopback device.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSpatial.h"
#include "engine/core/System.h"
#include "engine/core/Vector.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

class AudioSystem final : public System {
public:
    // The section of data/project.json that lists the mixer groups (see AudioMixer::Load).
    static constexpr const char* kMixerGroupsKey = "audioMixerGroups";

    // Loads the mixer groups of the project's settings; broken ones are logged as errors.
    AudioSystem();
    ~AudioSystem() override;

    // The running runtime's audio system, added on first use.
    static AudioSystem& current();
    // Null when there is no runtime or it has no audio system (teardown paths).
    static AudioSystem* find();

    // Opens the system's default output through OpenAL. Without one the game goes on muted
    // and says so once in the log. True when a sound card opened.
    bool OpenDefaultDevice();
    // Plays through `device`, or muted when it is null — saying so once. True when a
    // device was given.
    bool UseDeviceOrMute(std::unique_ptr<AudioDevice> device);
    // Plays through `device` from now on. Sources of the previous device stop; they get
    // voices on the new one when they next play.
    AudioDevice& UseDevice(std::unique_ptr<AudioDevice> device);
    template <class D>
    D& UseDevice(std::unique_ptr<D> device) {
        D& d = *device;
        UseDevice(std::unique_ptr<AudioDevice>(std::move(device)));
        return d;
    }
    AudioDevice& device() { return *device_; }
    // Bumped by UseDevice: voices of an older generation are gone.
    uint32_t deviceGeneration() const { return deviceGeneration_; }

    AudioMixer& mixer() { return mixer_; }
    // Seconds on the device clock, for PlayScheduled.
    double dspTime() { return device_->Clock(); }

    // Pushes every source's place, gain and pitch to the device now. The frame does it late
    // in each frame; tests call it between moving things and rendering. Velocities (for
    // Doppler) come from the moves since the last sync over `realDeltaTime`; 0 gives none.
    void Sync(double realDeltaTime = 0);

    // The clips of the run, by data path.
    AudioClip* LoadClip(std::string_view path);
    AudioClip* KeepClip(std::unique_ptr<AudioClip> clip);

    // Sources and listeners tell the system while they are active and enabled.
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void Add(AudioListener* listener);
    void Remove(AudioListener* listener);
    // The listener that is heard: the first one enabled; null when none is.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }
    // Where the heard listener stands now (the origin when there is none), without motion.
    ListenerPose listenerPose() const;

    void OnAfterLateUpdate() override;
    // The app in the background: the device holds, its clock too, so delays wait as well.
    void OnPause(bool paused) override;

private:
    ListenerPose UpdateListener(double realDeltaTime);

    std::unique_ptr<AudioDevice> device_;
    uint32_t deviceGeneration_ = 1;
    AudioMixer mixer_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clipsByPath_;
    std::vector<std::unique_ptr<AudioClip>> madeClips_;
    Vec3 lastListenerPosition_;
    bool hasListenerPosition_ = false;
    bool warnedListeners_ = false;
    bool warnedNoListener_ = false;
    bool warnedMuted_ = false;
};

}  // namespace engine
