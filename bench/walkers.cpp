// The walkers sub-scene of the story scene, loaded from the real data as the app starts it,
// with the headless render backend and the muted audio device.
// BM_WalkersFrame: one whole frame of sub-scene "Walkers" once the chain of three plugged
// walkers stands, with the frame clock ticking on every frame (fast-forward) and a finger
// held right of the chain, so that in the measured frames the chain reads the side touches
// and the pulls, its three walkers' players step, their grips take part in the physics
// step, and the couple, the third and the fourth step their controllers; then the camera and
// the draw list. Counter cpu_ms = CPU time per frame.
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
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"
#include "game/scenes/WalkerChain.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_WalkersFrame(benchmark::State& state) {
    Runtime runtime;
    Transform* walkers = storybench::EnterSubScene(runtime, "Walkers", 1);
    if (!walkers) {
        state.SkipWithError("no Walkers sub-scene in the story");
        return;
    }
    game::WalkerChain* chain = nullptr;
    for (int i = 0; i < 60 * 10 && !chain; ++i) {
        runtime.StepFrame(kFrame);
        chain = FindObjectOfType<game::WalkerChain>();
    }
    if (!chain) {
        state.SkipWithError("the chain of three did not appear");
        return;
    }
    runtime.StepFrames(60, kFrame);
    // A finger right of the chain: the chain steps right, and no meeting comes in the
    // measured frames (the fourth walks in after five steps and waits for step 0).
    ScriptedInput finger;
    finger.TouchDown(0, {1270, 360});
    game::FrameTickManager::fastForward = true;
    std::clock_t start = std::clock();
    for (auto _ : state) runtime.StepFrame(kFrame);
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["cpu_ms"] = 1000 * seconds / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = RenderSystem::current().lastFrame().drawCalls();
    state.counters["steps"] = chain->stepCount;
    finger.TouchUp(0);
    game::FrameTickManager::ResetToDefaults();
}
BENCHMARK(BM_WalkersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
