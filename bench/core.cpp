// Frame loop and instantiation costs of the engine core (see bench/README.md).
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "engine/data/DataPaths.h"
#include "engine/data/Instantiate.h"
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Times two things against a live Runtime: stepping a frame full of components whose Update does
// almost nothing, and building a 50-object tree from a template file or from a live instance.
// Spinner serves both, added directly in the frame loop and named by its class string in the
// generated template.
class Spinner : public Component {
    ENGINE_CLASS(Spinner, Component)
public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
ENGINE_REGISTER(Spinner)

// One frame of the loop with N active components that each have an Update.
void BM_FrameWithActiveComponents(benchmark::State& state) {
    Runtime runtime;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n / 10; ++i) {
        GameObject* go = GameObject::Create("G");
        for (int k = 0; k < 10; ++k) go->AddComponent<Spinner>();
    }
    runtime.StepFrame();  // Starts
    for (auto _ : state) runtime.StepFrame(1.0f / 60.0f);
    // The inverted rate divides elapsed time by updates run: with 10000 components, a 50
    // microsecond frame reads as 5 ns each.
    state.counters["ns_per_update"] = benchmark::Counter(
        static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Builds depth first; `left` is shared by the whole recursion, so early branches use up the
// budget. From 49, the root gets one child, that child six, and each of those seven leaves: 1 + 1
// + 6 + 42 = 50.
nlohmann::json TemplateObject(int depth, int& left) {
    nlohmann::json o = {{"name", "Part"}, {"position", {1, 2}},
                        {"components", {{{"class", "Spinner"}}}}};
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 7 && left > 0 && depth < 3; ++i) {
        --left;
        children.push_back(TemplateObject(depth + 1, left));
    }
    o["children"] = children;
    return o;
}

// Instantiating a 50-object template: from its file (parsed once, built each time) and
// as a live copy of an existing instance.
void BM_Instantiate50(benchmark::State& state, bool live) {
    auto dir = std::filesystem::temp_directory_path() / "le-bench-core";
    std::filesystem::create_directories(dir / "templates");
    int left = 49;
    nlohmann::json root = TemplateObject(0, left);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read below.
    std::ofstream(dir / "templates/fifty.json") << nlohmann::json{{"root", root}}.dump();
    DataPaths::SetRoots({dir});
    Runtime runtime;
    // Made before the loop, so the template's first load stays out of the timings.
    GameObject* original = Instantiate(TemplateRef("templates/fifty.json"));
    for (auto _ : state) {
        GameObject* go = live ? Instantiate(original) : Instantiate(TemplateRef("templates/fifty.json"));
        // Destroying each copy untimed keeps the object count steady between iterations.
        state.PauseTiming();
        DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(original->GetComponentsInChildren<Transform>(true).size());
}
BENCHMARK_CAPTURE(BM_Instantiate50, file, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Instantiate50, live, true)->Unit(benchmark::kMicrosecond);

}  // namespace
