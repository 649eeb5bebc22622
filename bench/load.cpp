// The story's load, from the real data as the app starts it (the boot scene, headless
// render backend 1280 x 720, muted audio):
// BM_StoryLoad: the wall time of the frame that loads data/scenes/scene.json (every
// sub-scene, its templates, animations, fonts and atlas pages), from a fresh runtime with
// the atlas cache emptied, so each page is read again; the font files stay open from the
// first iteration on. Counter `pages_in_memory`: atlas pages whose pixels exist when the frame
// ends (made by the prefetch threads meanwhile; the frame itself reads only their headers).
// BM_PagesReadyAtSixtyHertz: after that frame, frames stepped at a player's pace (each
// starts 1/60 s after the one before; the start screen and the title are on screen) until
// the prefetch threads have made every page and the backend has taken them. Counters:
// `ms_to_all_pages` (from the end of the load frame), `frames_over_budget` (frames whose
// work took more than 16.7 ms meanwhile) and `dearest_frame_ms`. The first sub-scene is
// entered 1.02 s after the load.
// BM_DecodePage/<page>: one atlas page decoded from its PNG, what a frame pays when it
// draws a page the prefetch threads have not made yet; counter `mib` = its pixels.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include "bench/StoryBench.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MutedAudioDevice.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Atlas.h"
#include "engine/render/Image.h"
#include "engine/render/PixelPrefetch.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_StoryLoad(benchmark::State& state) {
    storybench::UseBenchData("load");
    int pagesInMemory = 0;
    for (auto _ : state) {
        // The previous iteration's pages are dropped and its threads idle before the next.
        RenderAssets::ClearCache();
        PixelPrefetch::WaitUntilIdle();
        Runtime runtime;
        storybench::BootHeadless(runtime);
        double seconds = -1;
        // The start screen loads the story within a frame of its own: that frame is timed.
        for (int i = 0; i < 600 && seconds < 0; ++i) {
            const auto before = std::chrono::steady_clock::now();
            runtime.StepFrame(kFrame);
            if (FindRootObject("Story"))
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before)
                              .count();
        }
        if (seconds < 0) {
            state.SkipWithError("the boot never loaded the story");
            break;
        }
        state.SetIterationTime(seconds);
        pagesInMemory = 0;
        for (const std::string& file : DataPaths::List("atlases", ".json"))
            if (RenderAssets::FindAtlas(fs::path(file).stem().string())
                    ->texture()
                    ->pixelsInMemory())
                ++pagesInMemory;
        runtime.Shutdown();
    }
    state.counters["pages_in_memory"] = pagesInMemory;
}
BENCHMARK(BM_StoryLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PagesReadyAtSixtyHertz(benchmark::State& state) {
    storybench::UseBenchData("load");
    double msToAll = 0;
    int overBudget = 0;
    double dearest = 0;
    for (auto _ : state) {
        RenderAssets::ClearCache();
        PixelPrefetch::WaitUntilIdle();
        Runtime runtime;
        storybench::BootHeadless(runtime);
        for (int i = 0; i < 600 && !FindRootObject("Story"); ++i) runtime.StepFrame(kFrame);
        if (!FindRootObject("Story")) {
            state.SkipWithError("the boot never loaded the story");
            break;
        }
        using Clock = std::chrono::steady_clock;
        const auto loaded = Clock::now();
        const auto frame =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
        auto next = loaded;
        overBudget = 0;
        dearest = 0;
        int frames = 0;
        while (!PixelPrefetch::done() || PixelPrefetch::bytesAhead() > 0) {
            const auto start = Clock::now();
            runtime.StepFrame(kFrame);
            const auto took = Clock::now() - start;
            if (took > frame) ++overBudget;
            dearest = std::max(dearest, std::chrono::duration<double, std::milli>(took).count());
            next += frame;
            std::this_thread::sleep_until(next);
            if (++frames > 600) {
                state.SkipWithError("the pages were not all made within 10 s");
                break;
            }
        }
        msToAll = std::chrono::duration<double, std::milli>(Clock::now() - loaded).count();
        state.SetIterationTime(msToAll / 1e3);
        runtime.Shutdown();
    }
    state.counters["ms_to_all_pages"] = msToAll;
    state.counters["frames_over_budget"] = overBudget;
    state.counters["dearest_frame_ms"] = dearest;
}
BENCHMARK(BM_PagesReadyAtSixtyHertz)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodePage(benchmark::State& state, const char* page) {
    storybench::UseBenchData("load");
    const fs::path png = DataPaths::ResolveOrThrow(std::string("atlases/") + page + ".png");
    double mib = 0;
    for (auto _ : state) {
        Image image = Image::LoadPng(png.string());
        mib = static_cast<double>(image.width()) * image.height() * 4 / (1 << 20);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["mib"] = mib;
}
BENCHMARK_CAPTURE(BM_DecodePage, person_walkers, "person-walkers")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodePage, person_run, "person-run")->Unit(benchmark::kMillisecond);

}  // namespace
