// The device of a machine without sound: nothing is heard, but every voice runs through its
// clip on the frame clock as if it were, so sounds still end and waits on them still finish.
#pragma once
#include <vector>
#include "engine/audio/AudioDevice.h"

namespace engine {

class MutedAudioDevice final : public AudioDevice {
public:
    MutedAudioDevice();
    ~MutedAudioDevice() override;

    bool audible() const override { return false; }
    double Clock() override { return clock_; }
    // Moves the clock and every playing voice on by `seconds`; Update does it each frame.
    void Advance(double seconds);

protected:
    bool OpenVoice(Voice& v) override;
    void CloseVoice(Voice& v) override;
    void AttachSamples(Voice&) override {}
    void ApplyParams(Voice&) override {}
    void StartVoice(Voice& v, double fromTime) override;
    void PauseVoice(Voice&) override {}
    void ResumeVoice(Voice&) override {}
    void StopVoice(Voice& v) override;
    bool VoiceRunning(const Voice& v) override;
    double VoiceTime(const Voice& v) override;
    void SetVoiceTime(Voice& v, double seconds) override;
    void PauseOutput(bool) override {}
    void UpdateBackend(double realDeltaTime) override;

private:
    struct Playhead {
        bool used = false;
        bool running = false;
        double time = 0;
    };
    void Step(double seconds);

    std::vector<Playhead> playheads_;  // index = handle - 1
    double clock_ = 0;
};

}  // namespace engine
