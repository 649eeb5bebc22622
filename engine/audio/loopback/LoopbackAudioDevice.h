// OpenAL Soft mixing into memory instead of a sound card, only when asked: tests and benches
// render a number of frames and read back exactly what a listener would have heard.
#pragma once
#include <cstdint>
#include <vector>
#include "engine/audio/openal/OpenAlDevice.h"

namespace engine {

class LoopbackAudioDevice final : public OpenAlDevice {
public:
    static constexpr int kChannels = 2;  // left, right

    // Stereo float output at `frequency`, no HRTF, no limiter (so levels add up linearly).
    // Throws engine::Error when OpenAL has no loopback device.
    explicit LoopbackAudioDevice(int frequency = 48000);

    int frequency() const { return mixFrequency(); }
    // The clock is the number of frames rendered.
    double Clock() override;

    // Mixes `frames` more frames, left and right interleaved. Delayed starts land on their
    // exact frame. While paused the output is silence and nothing moves on.
    std::vector<float> Render(int frames);
    void RenderInto(float* out, int frames);

protected:
    // Nothing to hold: paused, Render itself stands still.
    void PauseOutput(bool) override {}

private:
    void* render_ = nullptr;  // alcRenderSamplesSOFT
    int64_t framesRendered_ = 0;
};

}  // namespace engine
