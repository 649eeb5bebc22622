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
    const fs::path prefs = fs::temp_directory_path() / "le-bench-row";
    fs::create_directories(prefs);
    PlayerPrefs::UseFolder(prefs);
    Analytics::UseFolder(prefs);
    DataPaths::UseDefaultRoots(LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR);
    ProjectSettings::Reload();
    runtime.GetOrAddSystem<RenderSystem>(std::make_unique<HeadlessBackend>(PixelSize{1280, 720}));
    AudioSystem::current().UseDevice(std::make_unique<MutedAudioDevice>());
    game::GameScene::ResetToDefaults();
    game::FrameTickManager::ResetToDefaults();
    SceneManager::LoadScene("boot");
    runtime.StepFrames(2, kFrame);
    game::GameScene::SetScene(1);
    runtime.StepFrames(10, kFrame);
    Transform* row = FindRootObject("Story")->transform()->Find("Row");
    auto* subScene = row ? row->GetComponent<game::SubSceneState>() : nullptr;
    if (!subScene) {
        state.SkipWithError("no Row sub-scene in the story");
        return;
    }
    game::GameScene::instance()->subSceneFsm->SetState(subScene);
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
