/*
 * Keeps the state machine of the voices and leaves the sound itself to the derived backend's
 * virtual methods. Play either starts a voice or marks it Scheduled; Update later starts those
 * whose time has come on the device clock. The backend does not report a finished clip: Refresh
 * asks for it, so methods that depend on the state call Refresh first. While a voice is not
 * running, its position lives in pendingTime; once started, the backend holds it.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioDevice::AudioDevice(std::string name) : name_(std::move(name)) {}

// Derived devices close their voices themselves: their half is gone by the time this runs.
AudioDevice::~AudioDevice() = default;

// Maps an id to its slot. Zero, an id past the end and a destroyed voice give null, which callers
// treat as nothing to do. The pointer holds only until CreateVoice grows the vector.
AudioDevice::Voice* AudioDevice::Find(VoiceId voice) {
    if (voice == 0 || voice > voices_.size()) return nullptr;
    Voice& v = voices_[voice - 1];
    return v.used ? &v : nullptr;
}

VoiceId AudioDevice::CreateVoice() {
    VoiceId id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        voices_.emplace_back();
        // Taken after the append, so the first voice, at index 0, gets id 1 and 0 stays free to
        // mean no voice.
        id = static_cast<VoiceId>(voices_.size());
    }
    Voice& v = voices_[id - 1];
    v = Voice{};
    if (!OpenVoice(v)) {
        // The slot is still marked unused, so its id can be handed out by a later call that tries
        // the backend again.
        freeIds_.push_back(id);
        if (!warnedNoVoices_) {
            warnedNoVoices_ = true;
            Log::Warning("Audio (" + name_ + "): no voice left for another audio source; " +
                         "it stays silent and reads as not playing");
        }
        return 0;
    }
    v.used = true;
    return id;
}

void AudioDevice::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    if (v->state == VoiceState::Playing || v->state == VoiceState::Paused) StopVoice(*v);
    CloseVoice(*v);
    *v = Voice{};
    freeIds_.push_back(voice);
}

void AudioDevice::SetClip(VoiceId voice, std::shared_ptr<const AudioSamples> samples) {
    Voice* v = Find(voice);
    if (!v || v->samples == samples) return;
    // Stopped while the old samples are still attached; this also rewinds, as a position in the
    // old clip means nothing in the new one.
    Stop(voice);
    v->samples = std::move(samples);
    AttachSamples(*v);
    // Stereo and mono place differently.
    ApplyParams(*v);
}

const AudioSamples* AudioDevice::clip(VoiceId voice) const {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].used) return nullptr;
    return voices_[voice - 1].samples.get();
}

void AudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    Voice* v = Find(voice);
    if (!v || v->params == params) return;
    v->params = params;
    ApplyParams(*v);
}

void AudioDevice::Play(VoiceId voice, double startClock) {
    Voice* v = Find(voice);
    if (!v || !v->samples) return;
    // A clip that has just run out becomes Stopped here and is rewound, so it is not taken for one
    // to interrupt.
    Refresh(*v);
    if (v->state == VoiceState::Playing || v->state == VoiceState::Paused) {
        StopVoice(*v);
        v->pendingTime = 0;
    }
    v->pausedWhileScheduled = false;
    // Set to its very end, a one-shot has nothing left to play.
    if (!v->params.loop && v->pendingTime >= v->samples->length()) {
        v->state = VoiceState::Stopped;
        v->pendingTime = 0;
        return;
    }
    // A start equal to the current clock is already due. With the clock at 5.0, a start at 5.2
    // waits and one at 5.0 begins at once.
    if (startClock > Clock()) {
        v->state = VoiceState::Scheduled;
        v->startClock = startClock;
        return;
    }
    StartVoice(*v, v->pendingTime);
    v->state = VoiceState::Playing;
}

void AudioDevice::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Refresh(*v);
    if (v->state == VoiceState::Playing) {
        PauseVoice(*v);
        v->state = VoiceState::Paused;
        v->pausedWhileScheduled = false;
    } else if (v->state == VoiceState::Scheduled) {
        // Keeps the delay rather than the start time, since the clock may run on during the pause.
        // Due at 10 and paused at 8, it has 2 seconds left; resumed at 20, it starts at 22.
        v->delayLeft = std::max(0.0, v->startClock - Clock());
        v->state = VoiceState::Paused;
        v->pausedWhileScheduled = true;
    }
}

void AudioDevice::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->state != VoiceState::Paused) return;
    if (v->pausedWhileScheduled) {
        v->pausedWhileScheduled = false;
        // Play would treat a Paused voice as one to interrupt and reset its position, so it is
        // made Stopped first.
        v->state = VoiceState::Stopped;
        Play(voice, Clock() + v->delayLeft);
        return;
    }
    ResumeVoice(*v);
    v->state = VoiceState::Playing;
}

void AudioDevice::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // A start that was paused before it came due has nothing running in the backend to stop.
    if (v->state == VoiceState::Playing ||
        (v->state == VoiceState::Paused && !v->pausedWhileScheduled)) {
        StopVoice(*v);
    }
    v->state = VoiceState::Stopped;
    v->pausedWhileScheduled = false;
    v->pendingTime = 0;
}

// Only Playing can end by itself, so the other states are left alone.
void AudioDevice::Refresh(Voice& v) {
    if (v.state == VoiceState::Playing && !VoiceRunning(v)) {
        v.state = VoiceState::Stopped;
        v.pendingTime = 0;
    }
}

VoiceState AudioDevice::State(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    Refresh(*v);
    return v->state;
}

double AudioDevice::Time(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return 0;
    Refresh(*v);
    bool running = v->state == VoiceState::Playing ||
                   (v->state == VoiceState::Paused && !v->pausedWhileScheduled);
    return running ? VoiceTime(*v) : v->pendingTime;
}

void AudioDevice::SetTime(VoiceId voice, double seconds) {
    Voice* v = Find(voice);
    if (!v || !v->samples) return;
    double length = v->samples->length();
    if (v->params.loop && length > 0) {
        // fmod keeps the sign of its input, hence the correction: in a 4-second loop, 9 becomes 1
        // and -1 becomes 3.
        seconds = std::fmod(seconds, length);
        if (seconds < 0) seconds += length;
    }
    seconds = std::clamp(seconds, 0.0, length);
    Refresh(*v);
    bool running = v->state == VoiceState::Playing ||
                   (v->state == VoiceState::Paused && !v->pausedWhileScheduled);
    // Seeking a running one-shot to its end finishes it, which also rewinds it to 0.
    if (running && !v->params.loop && seconds >= length) {
        Stop(voice);
    } else if (running) {
        SetVoiceTime(*v, seconds);
    } else {
        v->pendingTime = seconds;
    }
}

void AudioDevice::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    PauseOutput(paused);
}

void AudioDevice::Update(double realDeltaTime) {
    // The backend goes first, so that a clock it moves forward here is current when due voices are
    // looked for.
    UpdateBackend(realDeltaTime);
    if (!paused_) StartDueVoices(Clock());
}

void AudioDevice::StartDueVoices(double now) {
    for (Voice& v : voices_) {
        if (v.used && v.state == VoiceState::Scheduled && v.startClock <= now) {
            StartVoice(v, v.pendingTime);
            v.state = VoiceState::Playing;
        }
    }
}

double AudioDevice::NextScheduledStart() const {
    // Negative stands for none found yet, so the first scheduled voice is taken whatever its time,
    // and later ones only if earlier.
    double next = -1;
    for (const Voice& v : voices_) {
        if (v.used && v.state == VoiceState::Scheduled && (next < 0 || v.startClock < next)) {
            next = v.startClock;
        }
    }
    return next;
}

}  // namespace engine
