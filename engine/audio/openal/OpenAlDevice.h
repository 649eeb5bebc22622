// The sound card through OpenAL Soft: one AL source per voice, one AL buffer per clip in use.
// Placement, roll-off and Doppler are worked out by the engine; OpenAL only pans and mixes.
#pragma once
#include <chrono>
#include <memory>
#include <unordered_map>
#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlDevice : public AudioDevice {
public:
    // The system's default output, or null when there is none (no sound card, no server).
    static std::unique_ptr<OpenAlDevice> OpenDefault();
    ~OpenAlDevice() override;

    double Clock() override;
    // The rate the device mixes at, in frames per second.
    int mixFrequency() const { return mixFrequency_; }

protected:
    // Takes an opened ALCdevice and makes a current context on it with the given attribute
    // list (zero-terminated, may be null). Throws engine::Error when no context can be made.
    OpenAlDevice(std::string name, void* alcDevice, const int* contextAttributes);
    void* alcDevice() const { return device_; }

    bool OpenVoice(Voice& v) override;
    void CloseVoice(Voice& v) override;
    void AttachSamples(Voice& v) override;
    void ApplyParams(Voice& v) override;
    void StartVoice(Voice& v, double fromTime) override;
    void PauseVoice(Voice& v) override;
    void ResumeVoice(Voice& v) override;
    void StopVoice(Voice& v) override;
    bool VoiceRunning(const Voice& v) override;
    double VoiceTime(const Voice& v) override;
    void SetVoiceTime(Voice& v, double seconds) override;
    void PauseOutput(bool paused) override;
    void UpdateBackend(double realDeltaTime) override;

private:
    struct Buffer {
        std::weak_ptr<const AudioSamples> samples;
        uint32_t id = 0;
    };
    uint32_t BufferFor(const std::shared_ptr<const AudioSamples>& samples);

    void* device_ = nullptr;
    void* context_ = nullptr;
    int mixFrequency_ = 0;
    bool hasRadius_ = false;
    bool hasSpatialize_ = false;
    bool hasDirectChannels_ = false;
    bool hasStereoAngles_ = false;
    bool hasDevicePause_ = false;
    bool hasDeviceClock_ = false;
    bool warnedDisconnected_ = false;
    float gainLimit_ = 1;
    std::unordered_map<const AudioSamples*, Buffer> buffers_;
    // Without the device-clock extension: wall time minus the time spent paused.
    std::chrono::steady_clock::time_point openedAt_;
    std::chrono::steady_clock::time_point pausedAt_;
    std::chrono::steady_clock::duration pausedFor_{};
    std::vector<uint32_t> sourcesPausedWithOutput_;
};

}  // namespace engine
