// The chain sub-scene of the story scene, loaded from the real data as the app starts it,
// with the headless render backend and the muted audio device.
// BM_ChainDragFrame: one whole frame of the chain sub-scene while the player drags the
// bendable chain figure to and fro (never to the full bend, so it stays out): input, the
// figure's pose blend, the chain flip-books, the pointer's mouse-over sources, the frame
// clock ticking on every frame (fast-forward), the camera and the draw list. Counter
// cpu_ms = CPU time per frame.
#include <benchmark/benchmark.h>
#include <cmath>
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
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"
#include "game/puppets/FromToPuppet.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_ChainDragFrame(benchmark::State& state) {
    Runtime runtime;
    Transform* chain = storybench::EnterSubScene(runtime, "Chain", 1);
    if (!chain) {
        state.SkipWithError("no Chain sub-scene in the story");
        return;
    }
    Transform* figure = chain->Find("Chained Figure");
    game::FromToPuppet* puppet = nullptr;
    for (int i = 0; i < 60 * 10 && !puppet; ++i) {
        runtime.StepFrame(kFrame);
        puppet = figure->gameObject()->GetComponentInChildren<game::FromToPuppet>();
    }
    if (!puppet) {
        state.SkipWithError("the chain figure never became bendable");
        return;
    }
    // Down on the figure's body, then to and fro along its axis, up to 40 of its 50 pixels.
    Vec3 body = figure->position() + Vec3{-0.1f, 1.2f, 0};
    Vec2 press = Camera::main()->WorldToScreenPoint(body).xy();
    ScriptedInput finger;
    finger.TouchDown(0, press);
    runtime.StepFrame(kFrame);
    game::FrameTickManager::fastForward = true;
    int frame = 0;
    std::clock_t start = std::clock();
    for (auto _ : state) {
        finger.MoveTo(0, press + Vec2{20 + 20 * std::sin(0.1f * static_cast<float>(frame++)), 0});
        runtime.StepFrame(kFrame);
    }
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["cpu_ms"] = 1000 * seconds / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = RenderSystem::current().lastFrame().drawCalls();
    state.counters["bend"] = puppet->lerp;
    finger.TouchUp(0);
    game::FrameTickManager::ResetToDefaults();
}
BENCHMARK(BM_ChainDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
