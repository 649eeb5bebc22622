// The change sub-scene of the story scene during the walk after the pins, loaded from the real
// data as the app starts it, with the headless render backend and the muted audio device.
// BM_ChangeWalkFrame: one whole frame with both pins tumbling (thrown up again whenever they
// come to rest, a couple of seconds apart) and the woman walking after the one that fell
// last, the frame clock ticking on every frame (fast-forward): input, the walk's per-frame
// rules and kicks, the pins' contacts, dust and knocks, the physics step, the figure and the
// camera and the draw list. Counter cpu_ms = CPU time per frame.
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
#include "game/joints/Pin.h"
#include "game/scenes/WalkSceneState.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Both pins up in the air beside her, spinning, so they tumble down and bounce about.
void Throw(game::WalkSceneState& walk, Transform& subScene) {
    float side = -1;
    for (game::Pin* pin : {walk.pin1.get(), walk.pin2.get()}) {
        Rigidbody2D* body = pin->physicObj.get();
        Vec3 at = subScene.TransformPoint({2.5f * side, 2.5f, 0});
        body->SetPosition({at.x, at.y});
        body->SetVelocity({1.5f * side, 2});
        body->SetAngularVelocity(400 * side);
        side = -side;
    }
}

void BM_ChangeWalkFrame(benchmark::State& state) {
    Runtime runtime;
    Transform* change = storybench::EnterSubScene(runtime, "Change", 3);
    Transform* script = change ? change->Find("Script") : nullptr;
    if (!change || !script) {
        state.SkipWithError("no Change sub-scene with a script in the story");
        return;
    }
    runtime.StepFrames(2, kFrame);
    auto* walk = script->Find("Walk")->GetComponent<game::WalkSceneState>();
    script->GetComponent<game::ObjectFSM>()->SetState(walk);
    Throw(*walk, *change);
    runtime.StepFrames(150, kFrame);  // she stands up; the pins land and she sets off
    if (script->GetComponent<game::ObjectFSM>()->currentState() != walk ||
        !walk->pin1->gameObject()->activeInHierarchy() || !walk->lastDroppedPin) {
        state.SkipWithError("the walk did not start with both pins out and one dropped");
        return;
    }
    game::FrameTickManager::fastForward = true;
    int frame = 0;
    std::clock_t start = std::clock();
    for (auto _ : state) {
        if (++frame % 150 == 0) Throw(*walk, *change);
        runtime.StepFrame(kFrame);
    }
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["cpu_ms"] = 1000 * seconds / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = RenderSystem::current().lastFrame().drawCalls();
    game::FrameTickManager::ResetToDefaults();
}
BENCHMARK(BM_ChangeWalkFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
