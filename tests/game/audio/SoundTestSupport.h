// What the sound tests share: a runtime with a sound instance pool and a listener, sound
// definitions made in code with short generated clips, and a look at the pool.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundDefinitionPlayer.h"
#include "game/audio/SoundInstance.h"
#include "game/audio/SoundInstanceManager.h"
#include "game/audio/VirtualAudioListener.h"
#include "support/EngineTest.h"

namespace soundtest {

inline engine::AudioSamples Tone(float seconds, float hz = 440, int rate = 48000) {
    engine::AudioSamples s;
    s.channels = 1;
    s.frequency = rate;
    s.data.resize(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.data.size(); ++i)
        s.data[i] = 0.5f * std::sin(6.2831853f * hz * float(i) / float(rate));
    return s;
}

// The test runs on the engine's muted device (unless it switches to a loopback one), which
// moves every voice on by each frame's real time: one-shot clips end, delays run out.
class SoundTest : public EngineTest {
protected:
    SoundTest() {
        game::SoundDefinitionPlayer::isAudioEnabled = true;
        engine::Random::InitState(7);
        listenerObject = engine::GameObject::Create("Listener");
        listenerObject->AddComponent<engine::AudioListener>();
        virtualListener = listenerObject->AddComponent<game::VirtualAudioListener>();
        managerObject = engine::GameObject::Create("Sound Manager");
        manager = managerObject->AddComponent<game::SoundInstanceManager>();
        owner = engine::GameObject::Create("Owner");
    }
    ~SoundTest() override { game::SoundDefinitionPlayer::isAudioEnabled = true; }

    engine::AudioClip* Clip(const std::string& name, float seconds = 0.5f) {
        return engine::AudioClip::Create(name, Tone(seconds));
    }

    // A definition kept in the asset cache (as if loaded), with `clipCount` clips.
    game::SoundDefinition* Definition(int clipCount = 1, float clipSeconds = 0.5f) {
        auto def = std::make_unique<game::SoundDefinition>();
        for (int i = 0; i < clipCount; ++i)
            def->clips.push_back({Clip("clip" + std::to_string(i), clipSeconds)});
        game::SoundDefinition* raw = def.get();
        engine::AssetCache::current().Add(
            "assets/sounds/test" + std::to_string(++defCount) + ".json", std::move(def));
        return raw;
    }

    std::vector<engine::Ref<engine::GameObject>>& activeFromPool() {
        return manager->instantiator->activeFromPool;
    }
    bool InPool(game::SoundInstance* i) {
        for (auto& r : manager->instantiator->pool)
            if (r.get() == i->gameObject()) return true;
        return false;
    }
    // The seconds of real time that have passed since the runtime started.
    static double Now() { return engine::Time::realtimeSinceStartup(); }

    engine::GameObject* listenerObject = nullptr;
    game::VirtualAudioListener* virtualListener = nullptr;
    engine::GameObject* managerObject = nullptr;
    game::SoundInstanceManager* manager = nullptr;
    engine::GameObject* owner = nullptr;
    int defCount = 0;
};

}  // namespace soundtest
