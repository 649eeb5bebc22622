// What the audio tests share: a runtime mixing into a loopback device, clips written as
// real sound files and loaded back, and measures of the mixed samples.
#pragma once
#include <cmath>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/loopback/LoopbackAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "support/EngineTest.h"

namespace audiotest {

inline constexpr int kRate = 48000;

inline engine::AudioSamples Sine(float hz, float seconds, float amplitude = 0.5f, int channels = 1,
                                 int rate = kRate) {
    engine::AudioSamples s;
    s.channels = channels;
    s.frequency = rate;
    auto frames = static_cast<std::size_t>(seconds * rate);
    s.data.resize(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        float v = amplitude * std::sin(2 * 3.14159265f * hz * float(i) / float(rate));
        for (int c = 0; c < channels; ++c) s.data[i * channels + c] = v;
    }
    return s;
}

// Root mean square of one channel of interleaved stereo, over frames [from, to).
inline double Rms(const std::vector<float>& stereo, int channel, std::size_t from = 0,
                  std::size_t to = ~std::size_t{0}) {
    to = std::min(to, stereo.size() / 2);
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

inline double Loudness(const std::vector<float>& stereo) {
    return Rms(stereo, 0) + Rms(stereo, 1);
}

inline int ZeroCrossings(const std::vector<float>& stereo, int channel = 0) {
    int n = 0;
    for (std::size_t i = 1; i < stereo.size() / 2; ++i) {
        if ((stereo[2 * i + channel] >= 0) != (stereo[2 * (i - 1) + channel] >= 0)) ++n;
    }
    return n;
}

// The first frame whose left or right sample is above `threshold`, or -1.
inline long FirstSound(const std::vector<float>& stereo, float threshold = 1e-4f) {
    for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
        if (std::abs(stereo[2 * i]) > threshold || std::abs(stereo[2 * i + 1]) > threshold) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

class AudioTest : public EngineTest {
protected:
    AudioTest()
        : audio(engine::AudioSystem::current()),
          loopback(audio.UseDevice(std::make_unique<engine::LoopbackAudioDevice>(kRate))) {}

    // Writes the samples as a WAV file with libsndfile and loads it back as a data clip.
    engine::AudioClip* WavClip(const std::string& name, const engine::AudioSamples& samples) {
        engine::SoundFile::WriteWav((temp.path() / name).string(), samples, true);
        engine::DataPaths::SetRoots({temp.path()});
        return engine::AudioClip::Load(name);
    }

    engine::AudioSource* Source(engine::AudioClip* clip, engine::Vec3 position = {}) {
        auto* go = engine::GameObject::Create("Source");
        go->transform()->SetPosition(position);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->clip.asset = clip;
        return source;
    }

    // OpenAL fades a change of gain or place over one mixing block (up to 2048 frames): a
    // change is measured after that.
    void Settle() { Seconds(0.05); }
    void SyncAndSettle() {
        audio.Sync();
        Settle();
    }

    std::vector<float> Seconds(double seconds) {
        return loopback.Render(static_cast<int>(seconds * kRate + 0.5));
    }

    testsupport::TempDir temp;
    engine::AudioSystem& audio;
    engine::LoopbackAudioDevice& loopback;
};

}  // namespace audiotest
