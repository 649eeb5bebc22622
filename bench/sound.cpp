// Per-frame cost of sound instances: 128 looping instances that follow their moving owners
// through a listening point, against the same frame without them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundInstance.h"
#include "game/audio/SoundInstanceManager.h"
#include "game/audio/VirtualAudioListener.h"

namespace {

using namespace engine;

AudioSamples Hum(float seconds) {
    AudioSamples s;
    s.channels = 1;
    s.frequency = 44100;
    s.data.resize(static_cast<size_t>(seconds * s.frequency));
    for (size_t i = 0; i < s.data.size(); ++i) s.data[i] = 0.1f * std::sin(0.05f * float(i));
    return s;
}

// range(0): following instances; 0 = the same scene and owners without sounds.
void FollowingSounds(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LogCapture quiet;
    Runtime runtime;  // the muted device: the engine's sync runs, nothing is mixed

    auto* ears = GameObject::Create("Listener");
    ears->SetActive(false);
    ears->AddComponent<AudioListener>();
    auto* virtualListener = ears->AddComponent<game::VirtualAudioListener>();
    auto* point = GameObject::Create("Listening Point");
    point->transform()->SetPosition({20, 0, 0});
    point->transform()->SetLocalRotation(30);
    virtualListener->listenerTransforms.emplace_back(point->transform());
    ears->SetActive(true);
    GameObject::Create("Sounds")->AddComponent<game::SoundInstanceManager>();

    auto def = std::make_unique<game::SoundDefinition>();
    def->clips.push_back({AudioClip::Create("hum", Hum(2))});
    def->loop = true;
    game::SoundDefinition* hum = def.get();
    AssetCache::current().Add("assets/sounds/bench-hum.json", std::move(def));

    std::vector<Transform*> owners;
    for (int i = 0; i < 128; ++i) {
        auto* parent = GameObject::Create("Figure");
        parent->transform()->SetLocalRotation(float(i));
        // Sounds hang on a child of a turned parent, as they do on figures' parts.
        owners.push_back(GameObject::Create("Part", parent->transform())->transform());
    }
    for (int i = 0; i < count; ++i) hum->PlayFollowing(owners[i]->gameObject(), 1, 1);
    runtime.StepFrame();

    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < owners.size(); ++i)
            owners[i]->SetLocalPosition(
                {std::sin(0.01f * float(frame + i)), 0.5f * float(i % 7), 0});
        runtime.StepFrame();
    }
    state.counters["instances"] = static_cast<double>(count);
}

BENCHMARK(FollowingSounds)->Arg(0)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
