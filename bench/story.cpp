// The story scene and the first build's test scene, loaded from the real data as the app
// starts them (a boot scene), with the headless render backend and the muted audio device.
// BM_CableSubSceneFrame/<level>: one whole frame of a story sub-scene at rest (0 the first
// cable, 1 the button): input, fixed steps with Box2D and the cable, updates, late updates
// with the cable's curve and sounds, the draw list; counter budget_percent = the frame's CPU
// time in percent of the 16.7 ms of a 60 Hz frame.
// BM_SubSceneFrame/<level>: the same for the first build's three sub-scenes.
// BM_SetScene: GameScene::SetScene over the first build's scene, the three levels in turn.
#include <benchmark/benchmark.h>
#include <ctime>
#include <filesystem>
#include <memory>
#include "bench/StoryBench.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MutedAudioDevice.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/core/GameScene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The story as the app has it, in a runtime of the caller's; preferences and analytics in a
// folder of the benchmark's own, never the player's.
void LoadStory(Runtime& runtime, const char* bootScene = "boot-first-build") {
    storybench::UseBenchData("story");
    storybench::BootHeadless(runtime, bootScene);
    runtime.StepFrames(2, kFrame);
    // The hinge's timed end would move the story on in the middle of the measurement.
    if (Transform* timer = FindRootObject("Story")->transform()->Find("Hinge/Timer"))
        timer->gameObject()->SetActive(false);
}

void BM_CableSubSceneFrame(benchmark::State& state) {
    Runtime runtime;
    LoadStory(runtime, "boot");
    game::GameScene::SetScene(static_cast<int>(state.range(0)));
    runtime.StepFrames(120, kFrame);  // the cable comes to rest
    std::clock_t start = std::clock();
    for (auto _ : state) runtime.StepFrame(kFrame);
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["budget_percent"] =
        100 * seconds / (static_cast<double>(state.iterations()) * kFrame);
    state.counters["draw_calls"] = RenderSystem::current().lastFrame().drawCalls();
    state.SetLabel(state.range(0) == 0 ? "First Cable" : "Button");
}
BENCHMARK(BM_CableSubSceneFrame)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

void BM_SubSceneFrame(benchmark::State& state) {
    Runtime runtime;
    LoadStory(runtime);
    game::GameScene::SetScene(static_cast<int>(state.range(0)));
    runtime.StepFrames(120, kFrame);  // the bodies land and settle
    std::clock_t start = std::clock();
    for (auto _ : state) runtime.StepFrame(kFrame);
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["budget_percent"] =
        100 * seconds / (static_cast<double>(state.iterations()) * kFrame);
    state.counters["draw_calls"] = RenderSystem::current().lastFrame().drawCalls();
    state.SetLabel(state.range(0) == 0 ? "Drag" : state.range(0) == 1 ? "Hinge" : "Weight");
}
BENCHMARK(BM_SubSceneFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_SetScene(benchmark::State& state) {
    Runtime runtime;
    LoadStory(runtime);
    int level = 0;
    for (auto _ : state) {
        level = (level + 1) % 3;
        game::GameScene::SetScene(level);
    }
}
BENCHMARK(BM_SetScene)->Unit(benchmark::kMicrosecond);

}  // namespace
