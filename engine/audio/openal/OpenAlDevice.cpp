#include "engine/audio/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#if LE_HAVE_ALSA
#include <alsa/error.h>
#endif

#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = 3.14159265f;

ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

// OpenAL Soft widens a source by its radius: at unit distance a radius r < 1 covers
// 2·asin(r), and r ≥ 1 covers 2π − π/r. This inverts that.
float RadiusForExtent(float extent) {
    extent = std::clamp(extent, 0.0f, kTwoPi);
    if (extent <= kPi) return std::sin(extent / 2);
    float rest = kTwoPi - extent;
    return rest > 1e-6f ? std::min(kPi / rest, 1e6f) : 1e6f;
}

#if LE_HAVE_ALSA
// ALSA's own complaints ("cannot find card '0'", a dozen lines without a sound card).
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// OpenAL Soft and the ALSA library it loads print to stderr while they look for a device.
// The audio system logs the one warning that matters, so the libraries are asked to keep
// quiet before the first device is opened. A level the user set (ALSOFT_LOGLEVEL=3 to
// debug sound) is kept.
void QuietAudioLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#if LE_HAVE_ALSA
    snd_lib_error_set_handler(&IgnoreAlsaMessage);
#endif
}

template <class Fn>
Fn Proc(ALCdevice* device, const char* name) {
    return reinterpret_cast<Fn>(alcGetProcAddress(device, name));
}

}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::OpenDefault() {
    QuietAudioLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    try {
        return std::unique_ptr<OpenAlDevice>(new OpenAlDevice("OpenAL Soft", device, nullptr));
    } catch (const Error& e) {
        Log::Warning(e.what());
        return nullptr;
    }
}

OpenAlDevice::OpenAlDevice(std::string name, void* alcDevice, const int* contextAttributes)
    : AudioDevice(std::move(name)), device_(alcDevice) {
    ALCcontext* context = alcCreateContext(Dev(device_), contextAttributes);
    if (!context || !alcMakeContextCurrent(context)) {
        ALCenum error = alcGetError(Dev(device_));
        if (context) alcDestroyContext(context);
        alcCloseDevice(Dev(device_));
        device_ = nullptr;
        throw Error("Audio (" + this->name() + "): no OpenAL context (ALC error " +
                    std::to_string(error) + ")");
    }
    context_ = context;
    alcGetIntegerv(Dev(device_), ALC_FREQUENCY, 1, &mixFrequency_);
    hasRadius_ = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");
    hasSpatialize_ = alIsExtensionPresent("AL_SOFT_source_spatialize");
    hasDirectChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels");
    hasStereoAngles_ = alIsExtensionPresent("AL_EXT_STEREO_ANGLES");
    hasDevicePause_ = alcIsExtensionPresent(Dev(device_), "ALC_SOFT_pause_device");
    hasDeviceClock_ = alcIsExtensionPresent(Dev(device_), "ALC_SOFT_device_clock");
    // Roll-off is the engine's (linear, with the spatial blend); OpenAL must not add its own.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0);
    if (alIsExtensionPresent("AL_SOFT_gain_clamp_ex")) {
        gainLimit_ = alGetFloat(AL_GAIN_LIMIT_SOFT);
    }
    openedAt_ = std::chrono::steady_clock::now();
}

OpenAlDevice::~OpenAlDevice() {
    if (!context_) return;
    // A device that replaces this one may already be current: leave it so.
    ALCcontext* previous = alcGetCurrentContext();
    if (previous != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
    for (Voice& v : voices()) {
        if (v.used) CloseVoice(v);
    }
    for (auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(previous != Ctx(context_) ? previous : nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
}

double OpenAlDevice::Clock() {
    if (hasDeviceClock_) {
        static auto getInteger64 =
            Proc<LPALCGETINTEGER64VSOFT>(Dev(device_), "alcGetInteger64vSOFT");
        ALCint64SOFT nanos = 0;
        getInteger64(Dev(device_), ALC_DEVICE_CLOCK_SOFT, 1, &nanos);
        return double(nanos) * 1e-9;
    }
    auto now = paused() ? pausedAt_ : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(now - openedAt_ - pausedFor_).count();
}

bool OpenAlDevice::OpenVoice(Voice& v) {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return false;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_MAX_GAIN, gainLimit_);
    v.handle = source;
    ApplyParams(v);
    return true;
}

void OpenAlDevice::CloseVoice(Voice& v) {
    ALuint source = v.handle;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    sourcesPausedWithOutput_.erase(
        std::remove(sourcesPausedWithOutput_.begin(), sourcesPausedWithOutput_.end(), source),
        sourcesPausedWithOutput_.end());
}

uint32_t OpenAlDevice::BufferFor(const std::shared_ptr<const AudioSamples>& samples) {
    auto it = buffers_.find(samples.get());
    // The address may belong to samples that died and were replaced: check the owner.
    if (it != buffers_.end() && it->second.samples.lock() == samples) return it->second.id;
    if (it != buffers_.end()) {
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    ALenum format = samples->channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    alBufferData(id, format, samples->data.data(),
                 static_cast<ALsizei>(samples->data.size() * sizeof(float)), samples->frequency);
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Error("Audio (" + name() + "): a clip of " + std::to_string(samples->frames()) +
                   " frames at " + std::to_string(samples->frequency) +
                   " Hz was refused (AL error " + std::to_string(error) + "); it plays silent");
    }
    buffers_[samples.get()] = Buffer{samples, id};
    return id;
}

void OpenAlDevice::AttachSamples(Voice& v) {
    ALuint buffer = v.samples ? BufferFor(v.samples) : 0;
    alSourcei(v.handle, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenAlDevice::ApplyParams(Voice& v) {
    ALuint s = v.handle;
    const VoiceParams& p = v.params;
    // At pitch 0 OpenAL still creeps on and holds the last sample as a constant offset; a
    // held voice should be silent.
    alSourcef(s, AL_GAIN, p.pitch > 0 ? std::clamp(p.gain, 0.0f, gainLimit_) : 0.0f);
    alSourcef(s, AL_PITCH, std::max(p.pitch, 0.0f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    Vec3 d = p.direction.sqrMagnitude() > 1e-12f ? p.direction.normalized() : Vec3{0, 0, 1};
    // OpenAL's listener looks down −z; ours looks into the screen along +z.
    alSource3f(s, AL_POSITION, d.x, d.y, -d.z);
    if (hasRadius_) alSourcef(s, AL_SOURCE_RADIUS, RadiusForExtent(p.spatial ? p.extent : kTwoPi));
    bool stereo = v.samples && v.samples->channels == 2;
    if (!stereo) return;
    if (hasDirectChannels_) alSourcei(s, AL_DIRECT_CHANNELS_SOFT, p.spatial ? AL_FALSE : AL_TRUE);
    if (hasSpatialize_) alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, p.spatial ? AL_TRUE : AL_FALSE);
    if (hasStereoAngles_) {
        float half = std::clamp(p.stereoWidth, 0.0f, kTwoPi) / 2;
        ALfloat angles[2] = {half, -half};
        alSourcefv(s, AL_STEREO_ANGLES, angles);
    }
}

void OpenAlDevice::StartVoice(Voice& v, double fromTime) {
    alSourceStop(v.handle);
    // Set on a stopped source, the offset is where the next play begins.
    alSourcef(v.handle, AL_SEC_OFFSET, static_cast<float>(fromTime));
    alSourcePlay(v.handle);
}

void OpenAlDevice::PauseVoice(Voice& v) {
    alSourcePause(v.handle);
}

void OpenAlDevice::ResumeVoice(Voice& v) {
    alSourcePlay(v.handle);
}

void OpenAlDevice::StopVoice(Voice& v) {
    alSourceStop(v.handle);
}

bool OpenAlDevice::VoiceRunning(const Voice& v) {
    ALint state = AL_STOPPED;
    alGetSourcei(v.handle, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

double OpenAlDevice::VoiceTime(const Voice& v) {
    ALfloat seconds = 0;
    alGetSourcef(v.handle, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlDevice::SetVoiceTime(Voice& v, double seconds) {
    alSourcef(v.handle, AL_SEC_OFFSET, static_cast<float>(seconds));
}

void OpenAlDevice::PauseOutput(bool paused) {
    auto now = std::chrono::steady_clock::now();
    if (paused) {
        pausedAt_ = now;
    } else {
        pausedFor_ += now - pausedAt_;
    }
    if (hasDevicePause_) {
        static auto pause = Proc<LPALCDEVICEPAUSESOFT>(Dev(device_), "alcDevicePauseSOFT");
        static auto resume = Proc<LPALCDEVICERESUMESOFT>(Dev(device_), "alcDeviceResumeSOFT");
        (paused ? pause : resume)(Dev(device_));
        return;
    }
    // Without the extension: hold every playing source and let the same ones go on.
    if (paused) {
        sourcesPausedWithOutput_.clear();
        for (Voice& v : voices()) {
            ALint state = AL_STOPPED;
            if (v.used) alGetSourcei(v.handle, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) {
                alSourcePause(v.handle);
                sourcesPausedWithOutput_.push_back(v.handle);
            }
        }
    } else {
        for (uint32_t source : sourcesPausedWithOutput_) alSourcePlay(source);
        sourcesPausedWithOutput_.clear();
    }
}

void OpenAlDevice::UpdateBackend(double) {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Every voice holds its samples, so expired samples have no voice left on them.
        if (it->second.samples.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    if (!warnedDisconnected_ && alcIsExtensionPresent(Dev(device_), "ALC_EXT_disconnect")) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(Dev(device_), ALC_CONNECTED, 1, &connected);
        if (!connected) {
            warnedDisconnected_ = true;
            Log::Warning("Audio (" + name() + "): the sound device was lost; the game runs muted");
        }
    }
}

}  // namespace engine
