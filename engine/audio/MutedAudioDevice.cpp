/*
 * Makes no sound but moves a playhead for each open voice, so that delayed starts, loops and ends
 * still come on time. Time enters through Advance, which splits it at scheduled starts and lets
 * Step move the running playheads.
 */
#include "engine/audio/MutedAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

MutedAudioDevice::MutedAudioDevice() : AudioDevice("muted") {}

// Voices are closed here because a base destructor can no longer reach this class's CloseVoice or
// its playheads.
MutedAudioDevice::~MutedAudioDevice() {
    for (Voice& v : voices()) {
        if (v.used) CloseVoice(v);
    }
}

bool MutedAudioDevice::OpenVoice(Voice& v) {
    auto it = std::find_if(playheads_.begin(), playheads_.end(),
                           [](const Playhead& p) { return !p.used; });
    if (it == playheads_.end()) it = playheads_.insert(it, Playhead{});
    *it = Playhead{true, false, 0};
    // Handles are the slot index plus one, so slot 0 gives handle 1; the other methods subtract it
    // again.
    v.handle = static_cast<uint32_t>(it - playheads_.begin()) + 1;
    return true;
}

void MutedAudioDevice::CloseVoice(Voice& v) {
    playheads_[v.handle - 1] = Playhead{};
}

void MutedAudioDevice::StartVoice(Voice& v, double fromTime) {
    playheads_[v.handle - 1].running = true;
    playheads_[v.handle - 1].time = fromTime;
}

void MutedAudioDevice::StopVoice(Voice& v) {
    playheads_[v.handle - 1].running = false;
    playheads_[v.handle - 1].time = 0;
}

bool MutedAudioDevice::VoiceRunning(const Voice& v) {
    return playheads_[v.handle - 1].running;
}

double MutedAudioDevice::VoiceTime(const Voice& v) {
    return playheads_[v.handle - 1].time;
}

void MutedAudioDevice::SetVoiceTime(Voice& v, double seconds) {
    playheads_[v.handle - 1].time = seconds;
}

void MutedAudioDevice::UpdateBackend(double realDeltaTime) {
    if (!paused() && realDeltaTime > 0) Advance(realDeltaTime);
}

void MutedAudioDevice::Advance(double seconds) {
    if (paused()) return;
    // Steps end at each delayed start so that a voice started late runs exactly as long as
    // it would have on a sound card.
    while (seconds > 0) {
        double next = NextScheduledStart();
        // A negative value means no start is waiting. With the clock at 5, a start at 5.25 and 1 s
        // to go, this steps 0.25 s, starts the voice and leaves 0.75 s for the next round.
        if (next >= 0 && next - clock_ < seconds) {
            double step = std::max(0.0, next - clock_);
            Step(step);
            seconds -= step;
            clock_ = std::max(clock_, next);  // exactly, so the start is due below
        } else {
            Step(seconds);
            clock_ += seconds;
            seconds = 0;
        }
        StartDueVoices(clock_);
    }
}

void MutedAudioDevice::Step(double seconds) {
    for (Voice& v : voices()) {
        if (!v.used || v.state != VoiceState::Playing || !v.samples) continue;
        Playhead& p = playheads_[v.handle - 1];
        if (!p.running) continue;
        // Pitch scales the pace: 0.5 s at pitch 2 moves 1 s through the clip, and pitch 0 holds
        // it.
        p.time += seconds * std::max(0.0f, v.params.pitch);
        double length = v.samples->length();
        if (p.time < length) continue;
        // An empty clip must not reach fmod, which gives NaN for a length of 0. A looping 2 s clip
        // at 2.3 s goes on at 0.3 s.
        if (v.params.loop && length > 0) {
            p.time = std::fmod(p.time, length);
        } else {
            p.running = false;
            p.time = 0;
        }
    }
}

}  // namespace engine
