/*
 * Mixes sound into the caller's memory on an OpenAL Soft loopback device, with time measured by
 * frames rendered. The device is opened and checked before the base class makes its context.
 * Rendering starts the voices that are due, mixes up to the next scheduled start, and repeats
 * until the request is filled, so the clock advances only there.
 */
#include "engine/audio/loopback/LoopbackAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Error.h"

namespace engine {
namespace {

void* OpenLoopback(int frequency) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        throw Error("Audio (loopback): this OpenAL has no ALC_SOFT_loopback");
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = open(nullptr);
    if (!device) throw Error("Audio (loopback): the loopback device cannot be opened");
    if (!supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        // No object owns the device yet, so it is closed here; once returned, the base class
        // closes it.
        alcCloseDevice(device);
        throw Error("Audio (loopback): stereo float at " + std::to_string(frequency) +
                    " Hz is not supported");
    }
    return device;
}

// Returned by value: the temporary lives through the base constructor's call.
std::array<int, 11> Attributes(int frequency) {
    return {ALC_FORMAT_CHANNELS_SOFT,
            ALC_STEREO_SOFT,
            ALC_FORMAT_TYPE_SOFT,
            ALC_FLOAT_SOFT,
            ALC_FREQUENCY,
            frequency,
            ALC_HRTF_SOFT,
            ALC_FALSE,
            ALC_OUTPUT_LIMITER_SOFT,
            ALC_FALSE,
            0};
}

}  // namespace

LoopbackAudioDevice::LoopbackAudioDevice(int frequency)
    : OpenAlDevice("loopback", OpenLoopback(frequency), Attributes(frequency).data()) {
    render_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
}

double LoopbackAudioDevice::Clock() {
    return double(framesRendered_) / frequency();
}

std::vector<float> LoopbackAudioDevice::Render(int frames) {
    // Clamped before the cast, since a negative count would turn into a huge size; it gives an
    // empty result instead.
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)) * kChannels);
    RenderInto(out.data(), frames);
    return out;
}

void LoopbackAudioDevice::RenderInto(float* out, int frames) {
    if (frames <= 0) return;
    if (paused()) {
        // framesRendered_ stays put, so Clock() and the scheduled starts hold still too.
        std::fill(out, out + std::size_t(frames) * kChannels, 0.0f);
        return;
    }
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_);
    // Within half a frame counts as now, so a start never waits on rounding.
    const double halfFrame = 0.5 / frequency();
    StartDueVoices(Clock() + halfFrame);
    while (frames > 0) {
        int n = frames;
        double next = NextScheduledStart();
        if (next >= 0) {
            // Rounds up to whole frames: from clock 0 at 48000 Hz, a start at 0.25 s cuts a
            // 20000-frame request into 12000 and 8000. The lower bound of 1 keeps the loop moving.
            auto until = static_cast<int64_t>(std::ceil((next - Clock()) * frequency()));
            n = static_cast<int>(std::clamp<int64_t>(until, 1, frames));
        }
        render(static_cast<ALCdevice*>(alcDevice()), out, n);
        framesRendered_ += n;
        out += std::size_t(n) * kChannels;
        frames -= n;
        StartDueVoices(Clock() + halfFrame);
    }
}

}  // namespace engine
