// One cable of 40 links: a physics step of its chain plus its late work of the frame (the
// drawn curve from the links, the three sound levels, the line's draw points). See
// bench/README.md.
#include "game/props/Cable.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "engine/data/DataPaths.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/spline/BezierSplineComponent.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one frame, one physics step

// A sagging cable of 40 links of 0.5 between a fixed block and a loose plug, swinging.
struct SwingingCable {
    Runtime runtime;
    game::Cable* cable = nullptr;

    SwingingCable() {
        DataPaths::UseDefaultRoots(LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR);
        GameObject* anchor = GameObject::Create("anchor");
        anchor->transform()->SetPosition({-8, 4, 0});
        anchor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        anchor->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
        GameObject* plug = GameObject::Create("plug");
        plug->transform()->SetPosition({8, 4, 0});
        plug->AddComponent<Rigidbody2D>()->SetMass(0.5f);
        plug->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.3f});

        GameObject* go = GameObject::Create("Cable");
        go->SetActive(false);
        auto* spline = go->AddComponent<BezierSplineComponent>();
        // A sag of about 20 units: 40 links of 0.5.
        for (int k = 0; k <= 8; ++k) {
            float x = -8 + 2.0f * k;
            spline->points.push_back({.position = {x, 4 - 6 * std::sin(3.14159f * k / 8)}});
        }
        cable = go->AddComponent<game::Cable>();
        cable->startItem = anchor;
        cable->endItem = plug;
        cable->inbetweenItemTemplate = "templates/cable-link.json";
        auto& assets = AssetCache::current();
        cable->dragSound.asset =
            assets.Load<game::SoundDefinition>("assets/sounds/cable-drag.json");
        cable->moveAirSound.asset =
            assets.Load<game::SoundDefinition>("assets/sounds/cable-swish.json");
        cable->tensionSound.asset =
            assets.Load<game::SoundDefinition>("assets/sounds/cable-creak.json");
        go->SetActive(true);
        // However long the run, the chain stays awake: every step does the full work.
        for (auto& item : cable->cableItems)
            item->rb2d->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
        plug->GetComponent<Rigidbody2D>()->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
        runtime.StepFrame(kStep);
    }
};

void BM_CableStepAndRefresh(benchmark::State& state) {
    SwingingCable scene;
    // Drawing is the render benchmarks' business; the line's draw points (its resolution of
    // 20 a segment) are taken here as the line takes them each frame.
    std::vector<Vec3> drawPoints;
    for (auto _ : state) {
        scene.runtime.StepFrame(kStep);
        scene.cable->line->spline().GetDrawPoints(20, drawPoints);
        benchmark::DoNotOptimize(drawPoints.data());
    }
    state.counters["links"] = static_cast<double>(scene.cable->cableItems.size());
    state.counters["drawPoints"] = static_cast<double>(drawPoints.size());
    int awake = 0;
    for (auto& item : scene.cable->cableItems) awake += item->rb2d->IsAwake() ? 1 : 0;
    state.counters["awakeLinks"] = awake;
}
BENCHMARK(BM_CableStepAndRefresh)->Unit(benchmark::kMicrosecond);

// The same frame without the cable's late work: what the chain's physics alone costs.
void BM_CableStepOnly(benchmark::State& state) {
    SwingingCable scene;
    scene.cable->SetEnabled(false);
    for (auto _ : state) scene.runtime.StepFrame(kStep);
    int awake = 0;
    for (auto& item : scene.cable->cableItems) awake += item->rb2d->IsAwake() ? 1 : 0;
    state.counters["awakeLinks"] = awake;
}
BENCHMARK(BM_CableStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
