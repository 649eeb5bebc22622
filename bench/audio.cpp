// Mixing cost: many placed, looping sources rendered through the loopback device, one
// display frame of sound (1/60 s) per iteration, with the per-frame sync of their places.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/loopback/LoopbackAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;

constexpr int kRate = 48000;
constexpr int kFramesPerDisplayFrame = kRate / 60;

AudioSamples Tone(float hz, float seconds, int channels) {
    AudioSamples s;
    s.channels = channels;
    s.frequency = 44100;  // not the mixing rate: every voice resamples, as game clips do
    auto frames = static_cast<std::size_t>(seconds * s.frequency);
    s.data.resize(frames * channels);
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.data[i * channels + c] = 0.1f * std::sin(6.2831853f * hz * float(i) / s.frequency);
    return s;
}

void MixSources(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LogCapture quiet;
    Runtime runtime;
    AudioSystem& audio = AudioSystem::current();
    auto& loopback = audio.UseDevice(std::make_unique<LoopbackAudioDevice>(kRate));
    GameObject::Create("Listener")->AddComponent<AudioListener>();
    AudioClip* mono = AudioClip::Create("mono", Tone(330, 2, 1));
    AudioClip* stereo = AudioClip::Create("stereo", Tone(220, 2, 2));

    std::vector<AudioSource*> sources;
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("Source");
        float angle = 6.2831853f * float(i) / float(count);
        go->transform()->SetPosition({5 * std::cos(angle), 5 * std::sin(angle), 0});
        auto* s = go->AddComponent<AudioSource>();
        s->clip.asset = i % 8 == 0 ? stereo : mono;  // a few ambient stereo loops among effects
        s->loop = true;
        s->spatialBlend = 1;
        s->minDistance = 1;
        s->maxDistance = 20;
        s->pitch = 0.8f + 0.4f * float(i % 5) / 4;
        s->Play();
        sources.push_back(s);
    }
    std::vector<float> out(std::size_t(kFramesPerDisplayFrame) * LoopbackAudioDevice::kChannels);
    int frame = 0;
    for (auto _ : state) {
        // Every source moves a little each frame, so each sync has new places to push.
        float t = float(++frame) / 60;
        for (int i = 0; i < count; ++i) {
            Transform* tr = sources[std::size_t(i)]->transform();
            tr->SetPosition({5 * std::cos(t + i), 5 * std::sin(t + i), 0});
        }
        audio.Sync(1.0 / 60);
        loopback.RenderInto(out.data(), kFramesPerDisplayFrame);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of sound mixed per second of work: above 1 is faster than real time.
    state.counters["realtime_factor"] =
        benchmark::Counter(double(state.iterations()) / 60, benchmark::Counter::kIsRate);
    state.counters["sources"] = count;
}

}  // namespace

BENCHMARK(MixSources)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);
