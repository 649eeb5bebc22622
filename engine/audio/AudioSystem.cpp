/*
 * Connects the registered sources and the heard listener to whichever output device is in use.
 * Late in each frame it works out the listener's pose and speed, lets the sources push their
 * parameters to their voices, and then advances the device, in that order. Changing the device
 * raises a generation number, by which sources notice that their voices are gone. A muted device
 * stands in when there is no other, so callers can use the device without a null check. Sources
 * and listeners are held as plain pointers and must remove themselves before they die; clips are
 * owned here.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MutedAudioDevice.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/openal/OpenAlDevice.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"

namespace engine {

AudioSystem::AudioSystem() : device_(std::make_unique<MutedAudioDevice>()) {
    // Made while the app is in the background: start held like everything else.
    if (Runtime* runtime = Runtime::currentOrNull(); runtime && runtime->paused()) {
        device_->SetPaused(true);
    }
    const nlohmann::json& project = ProjectSettings::Get().raw;
    // Projects without the section keep the mixer as its own constructor made it.
    if (!project.is_object() || !project.contains(kMixerGroupsKey)) return;
    // Broken groups must not take the sound down with them: say so, keep what loaded.
    try {
        mixer_.Load(project[kMixerGroupsKey], "project.json: \"audioMixerGroups\"");
    } catch (const Error& e) {
        Log::Error(e.what());
    }
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::current() {
    return Runtime::current().GetOrAddSystem<AudioSystem>();
}

AudioSystem* AudioSystem::find() {
    Runtime* runtime = Runtime::currentOrNull();
    return runtime ? runtime->GetSystem<AudioSystem>() : nullptr;
}

bool AudioSystem::OpenDefaultDevice() {
    std::unique_ptr<OpenAlDevice> device = OpenAlDevice::OpenDefault();
    if (device) {
        Log::Info("Audio: playing through " + device->name() + " at " +
                  std::to_string(device->mixFrequency()) + " Hz");
    }
    return UseDeviceOrMute(std::move(device));
}

bool AudioSystem::UseDeviceOrMute(std::unique_ptr<AudioDevice> device) {
    if (device) {
        UseDevice(std::move(device));
        return true;
    }
    if (!warnedMuted_) {
        warnedMuted_ = true;
        Log::Warning(
            "Audio: no sound device (OpenAL could not open the default output); "
            "the game runs muted");
    }
    // Done even when the present device is already muted: it is replaced and the generation goes
    // up, so sources lose their voices here too.
    UseDevice(std::make_unique<MutedAudioDevice>());
    return false;
}

AudioDevice& AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
    // Read before the old device is destroyed and handed to the new one, so a change made in the
    // background does not start to sound there.
    bool paused = device_ && device_->paused();
    // The old device goes first: its voices are gone for every source from here on.
    device_.reset();
    device_ = std::move(device);
    if (!device_) device_ = std::make_unique<MutedAudioDevice>();
    // Voices made under generation 1 no longer match once this is 2, even if the new device hands
    // out the same ids.
    ++deviceGeneration_;
    device_->SetPaused(paused);
    return *device_;
}

// A source added twice would be synced twice in a frame, so a repeat is ignored.
void AudioSystem::Add(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
    }
}

void AudioSystem::Remove(AudioSource* source) {
    std::erase(sources_, source);
}

// The list keeps the order of enabling, and its front is the one heard. A later listener waits its
// turn and takes over when those before it are removed.
void AudioSystem::Add(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
    if (listeners_.size() > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        Log::Warning("Audio: " + std::to_string(listeners_.size()) +
                     " audio listeners are active; only " + listeners_.front()->DebugName() +
                     " is heard, " + listener->DebugName() + " is ignored");
    }
}

void AudioSystem::Remove(AudioListener* listener) {
    if (listeners_.empty()) return;
    // Must be asked before the erase, which may move another listener to the front.
    bool wasHeard = listeners_.front() == listener;
    std::erase(listeners_, listener);
    // A new ear starts without a past: no Doppler jump from the old one's place.
    if (wasHeard) hasListenerPosition_ = false;
}

// Leaves the recorded listener position untouched, so sources can ask for the pose in mid-frame
// without spoiling the speed measured by the next UpdateListener.
ListenerPose AudioSystem::listenerPose() const {
    ListenerPose pose;
    if (AudioListener* heard = listener()) {
        pose.position = heard->transform()->position();
        pose.rotation = heard->transform()->rotation();
    }
    return pose;
}

// Measures speed from the last recorded place: from x = 3 to x = 5 in 0.5 s is 4 units per second.
// A call with no elapsed time keeps an existing base, so the move still counts at the next timed
// call.
ListenerPose AudioSystem::UpdateListener(double realDeltaTime) {
    ListenerPose pose;
    AudioListener* heard = listener();
    if (!heard) return pose;
    Transform* t = heard->transform();
    pose.position = t->position();
    pose.rotation = t->rotation();
    if (hasListenerPosition_ && realDeltaTime > 0) {
        pose.velocity = (pose.position - lastListenerPosition_) / static_cast<float>(realDeltaTime);
    }
    if (realDeltaTime > 0 || !hasListenerPosition_) {
        lastListenerPosition_ = pose.position;
        hasListenerPosition_ = true;
    }
    return pose;
}

void AudioSystem::Sync(double realDeltaTime) {
    ListenerPose pose = UpdateListener(realDeltaTime);
    if (!listener() && !warnedNoListener_) {
        for (AudioSource* s : sources_) {
            // Flat sounds do not need a listener, so the warning waits until a placed source
            // really plays or is scheduled.
            if (s->spatialBlend > 0 && s->isPlaying()) {
                warnedNoListener_ = true;
                Log::Warning("Audio: no audio listener is active; placed sounds such as " +
                             s->DebugName() + " are heard from the world origin");
                break;
            }
        }
    }
    // All sources share one pose, since a second UpdateListener with the same time would find no
    // movement. The list is walked directly, so nothing called from a source's Sync may add or
    // remove sources.
    for (AudioSource* s : sources_) s->Sync(pose, realDeltaTime);
}

void AudioSystem::OnAfterLateUpdate() {
    // Real time, so slowing the game down changes neither Doppler speeds nor the pace of the
    // device.
    double dt = Time::unscaledDeltaTime();
    Sync(dt);
    device_->Update(dt);
}

void AudioSystem::OnPause(bool paused) {
    device_->SetPaused(paused);
}

// Clips are cached under the path exactly as given, so two spellings of one file load twice. If
// resolving the path throws, nothing has been stored and a later call tries again. The map keeps
// ownership of the clip it returns.
AudioClip* AudioSystem::LoadClip(std::string_view path) {
    std::string key(path);
    if (auto it = clipsByPath_.find(key); it != clipsByPath_.end()) return it->second.get();
    std::string file = DataPaths::ResolveOrThrow(path).string();
    auto clip = std::make_unique<AudioClip>(key, SoundFile::Read(file));
    clip->path = key;
    AudioClip* raw = clip.get();
    clipsByPath_.emplace(key, std::move(clip));
    return raw;
}

// Takes over a clip that has no path to be found by. The returned pointer survives growth of the
// list, because just the owning pointers move.
AudioClip* AudioSystem::KeepClip(std::unique_ptr<AudioClip> clip) {
    madeClips_.push_back(std::move(clip));
    return madeClips_.back().get();
}

}  // namespace engine
