// The projected shadows of the story scene's row of people, loaded from the real data as the
// app starts it (headless render backend, muted audio), once the row has formed.
// BM_RowShadows: the late update of the ten people's SimpleShadows (finding nothing, since
// light and floor were found in the first frame): one projection each.
// BM_RowFrameShadowShare: the whole row frame, for the share the shadows take of it.
// BM_CableShadow: the first cable's LineShadow: its curve sampled (20 points a segment) and
// every point projected with the floor built once.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <vector>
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
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"
#include "game/scenes/StupsWaitState.h"
#include "game/shadows/LineShadow.h"
#include "game/shadows/SimpleShadow.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The story booted and the row formed; null (with the reason in `error`) when it did not.
Transform* StartRow(Runtime& runtime, const char*& error) {
    Transform* row = storybench::EnterSubScene(runtime, "Row", 1);
    if (!row) {
        error = "no Row sub-scene in the story";
        return nullptr;
    }
    auto* machine = row->Find("People/Script")->GetComponent<game::ObjectFSM>();
    auto* wait = row->Find("People/Script/Wait")->GetComponent<game::StupsWaitState>();
    for (int i = 0; i < 60 * 30 && machine->currentState() != wait; ++i) runtime.StepFrame(kFrame);
    if (machine->currentState() != wait) {
        error = "the row did not form";
        return nullptr;
    }
    return row;
}

void BM_RowShadows(benchmark::State& state) {
    Runtime runtime;
    const char* error = "";
    Transform* row = StartRow(runtime, error);
    if (!row) {
        state.SkipWithError(error);
        return;
    }
    std::vector<game::SimpleShadow*> shadows =
        row->gameObject()->GetComponentsInChildren<game::SimpleShadow>();
    if (shadows.size() != 10) {
        state.SkipWithError("the row should have ten figure shadows");
        return;
    }
    for (auto _ : state)
        for (game::SimpleShadow* s : shadows) s->LateUpdate();
    state.counters["shadows"] = static_cast<double>(shadows.size());
    game::FrameTickManager::ResetToDefaults();
}
BENCHMARK(BM_RowShadows)->Unit(benchmark::kNanosecond);

void BM_RowFrameShadowShare(benchmark::State& state) {
    Runtime runtime;
    const char* error = "";
    Transform* row = StartRow(runtime, error);
    if (!row) {
        state.SkipWithError(error);
        return;
    }
    game::FrameTickManager::fastForward = true;
    for (auto _ : state) runtime.StepFrame(kFrame);
    game::FrameTickManager::ResetToDefaults();
}
BENCHMARK(BM_RowFrameShadowShare)->Unit(benchmark::kMicrosecond);

void BM_CableShadow(benchmark::State& state) {
    Runtime runtime;
    const char* error = "";
    if (!StartRow(runtime, error)) {
        state.SkipWithError(error);
        return;
    }
    Transform* cable = FindRootObject("Story")->transform()->Find("First Cable/Cable/Shadow");
    auto* shadow = cable ? cable->GetComponent<game::LineShadow>() : nullptr;
    if (!shadow) {
        state.SkipWithError("no shadow on the first cable");
        return;
    }
    shadow->LateUpdate();
    for (auto _ : state) shadow->LateUpdate();
    state.counters["points"] = shadow->lineRenderer->positionCount();
}
BENCHMARK(BM_CableShadow)->Unit(benchmark::kMicrosecond);

}  // namespace
