// A dozen pins tumbling in a force field: one frame of the drum (see bench/README.md).
#include <benchmark/benchmark.h>
#include <vector>
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundDefinitionPlayer.h"
#include "game/audio/SoundInstanceManager.h"
#include "game/audio/VirtualAudioListener.h"
#include "game/joints/ForceField.h"
#include "game/joints/Pin.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step
constexpr int kPins = 12;
constexpr float kTurnPerFrame = 7;  // degrees the field's push turns each frame

// A closed box of 8 × 4 units holding a dozen pins from the shipped template, and a force
// field filling it whose push turns round and round, so the pins tumble for ever: they hit
// the walls and each other, knock and spray dust. The camera sees only the box's middle,
// so the field tests every pin against the view and pushes those outside it.
struct Drum {
    Runtime runtime;
    std::vector<game::Pin*> pins;
    game::ForceField* field = nullptr;
    int drops = 0;

    explicit Drum(bool pinsOn) {
        DataPaths::UseDefaultRoots(LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR);
        Random::InitState(3);
        game::SoundDefinitionPlayer::isAudioEnabled = true;
        GameObject* eye = GameObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->isMain = true;
        camera->orthographicSize = 0.8f;
        eye->AddComponent<AudioListener>();
        eye->AddComponent<game::VirtualAudioListener>();
        GameObject::Create("Sounds")->AddComponent<game::SoundInstanceManager>();

        auto wall = [](Vec2 at, Vec2 size) {
            GameObject* go = GameObject::Create("Wall");
            go->transform()->SetPosition({at.x, at.y, 0});
            go->AddComponent<BoxCollider2D>()->SetSize(size);
        };
        wall({0, -2.25f}, {9, 0.5f});
        wall({0, 2.25f}, {9, 0.5f});
        wall({-4.25f, 0}, {0.5f, 5});
        wall({4.25f, 0}, {0.5f, 5});

        GameObject* area = GameObject::Create("Field");
        area->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        auto* trigger = area->AddComponent<BoxCollider2D>();
        trigger->SetSize({8, 4});
        trigger->SetIsTrigger(true);
        field = area->AddComponent<game::ForceField>();
        field->force = 300;

        for (int i = 0; i < kPins; ++i) {
            Vec3 at{-3.3f + 0.6f * i, -1.2f + 0.8f * (i % 3), 0};
            GameObject* go = Instantiate("templates/pin.json", nullptr, at, 0);
            auto* pin = go->GetComponent<game::Pin>();
            pin->physicObj->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
            pin->OnDropped.Add([this](game::Pin*) { ++drops; });
            pin->SetEnabled(pinsOn);
            pins.push_back(pin);
        }
        // Let the pins spread before measuring.
        for (int i = 0; i < 100; ++i) Frame();
        drops = 0;
    }

    void Frame() {
        Transform* t = field->transform();
        t->SetRotation(t->rotation() + kTurnPerFrame);
        runtime.StepFrame(kStep);
    }
};

// Arg 1: the pins' own work on (dust, knocks, drops); 0: the same bodies with the Pin
// components disabled, so the difference is what pins add to a frame.
void BM_TumblingPins(benchmark::State& state) {
    Drum drum(state.range(0) != 0);
    int frames = 0;
    for (auto _ : state) {
        drum.Frame();
        ++frames;
    }
    int dust = 0;
    for (game::Pin* pin : drum.pins) dust += pin->particles ? pin->particles->particleCount() : 0;
    state.counters["drops_per_frame"] = frames ? double(drum.drops) / frames : 0;
    state.counters["dust_particles"] = dust;
}
BENCHMARK(BM_TumblingPins)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
