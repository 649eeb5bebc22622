// The row of people of the story scene, loaded from the real data as the app starts it, with
// the headless render backend and the muted audio device.
// BM_RowFrame: one whole frame of the row once it has formed, with the frame clock ticking
// on every frame (fast-forward), so all ten people step their animations in each measured
// frame: input, the row's states, the ten interactive objects and their renderers, the
// manager's sort, the camera and the draw list. Counter cpu_ms = CPU time per frame.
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
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"
#include "game/scenes/StupsController.h"
#include "game/scenes/StupsWaitState.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_RowFrame(benchmark::State& state) {
    Runtime runtime;
    Transform* row = storybench::EnterSubScene(runtime, "Row", 1);
    if (!row) {
        state.SkipWithError("no Row sub-scene in the story");
        return;
    }
    auto* machine = row->Find("People/Script")->GetComponent<game::ObjectFSM>();
    auto* wait = row->Find("People/Script/Wait")->GetComponent<game::StupsWaitState>();
    for (int i = 0; i < 60 * 30 && machine->currentState() != wait; ++i) runtime.StepFrame(kFrame);
    if (machine->currentState() != wait) {
        state.SkipWithError("the row did not form");
        return;
    }
    game::FrameTickManager::fastForward = true;
    std::clock_t start = std::clock();
    for (auto _ : state) runtime.StepFrame(kFrame);
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["cpu_ms"] = 1000 * seconds / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = RenderSystem::current().lastFrame().drawCalls();
    game::FrameTickManager::ResetToDefaults();
}
BENCHMARK(BM_RowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
