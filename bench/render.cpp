// Sprites per frame: the cost of building, sorting and batching a frame of N sprites, kept
// by the headless backend or drawn by GLES3 (Mesa llvmpipe under SDL's offscreen driver).
// Counters: draw_calls per frame, and sprites_per_60fps_frame = how many sprites fit in
// 1/60 s of wall-clock time at the measured rate.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gles3/Gles3Backend.h"
#include "engine/render/headless/HeadlessBackend.h"

using namespace engine;

namespace {

constexpr PixelSize kScreen{1024, 768};

// Pages of 16 sprites each (64 x 64 pixels), like a small atlas.
std::vector<SpriteRef> MakePage(int page) {
    Image image(256, 256, {255, 255, 255, 255});
    auto texture = std::make_shared<Texture>("page" + std::to_string(page), std::move(image));
    std::vector<SpriteRef> sprites;
    for (int i = 0; i < 16; ++i) {
        Sprite::Definition d;
        d.name = "s" + std::to_string(i);
        d.texture = texture;
        d.pixelsFromTop = {static_cast<float>(i % 4) * 64, static_cast<float>(i / 4) * 64, 64, 64};
        d.untrimmedSize = {64, 64};
        d.pixelsPerUnit = 80;
        sprites.push_back(std::make_shared<const Sprite>(std::move(d)));
    }
    return sprites;
}

// N sprites spread over the view of one camera; with several pages the sprites of each
// page are interleaved in drawing order, the worst case for batching.
void BuildScene(int count, int pages) {
    std::vector<std::vector<SpriteRef>> atlas;
    for (int p = 0; p < pages; ++p) atlas.push_back(MakePage(p));
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = 5;
    for (int i = 0; i < count; ++i) {
        auto* r = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
        r->sprite = atlas[i % pages][i % 16];
        r->sortingOrder = pages > 1 ? i : 0;
        r->transform()->SetPosition({static_cast<float>(i % 50) * 0.25f - 6,
                                     static_cast<float>((i / 50) % 40) * 0.25f - 5, 0});
        r->transform()->SetRotation(static_cast<float>(i % 360));
    }
}

// Wall-clock seconds per frame: on llvmpipe the drawing runs on other threads.
class FrameClock {
public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    double SecondsPerFrame(const benchmark::State& state) const {
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - start_;
        return d.count() /
               static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }

private:
    std::chrono::steady_clock::time_point start_;
};

void Report(benchmark::State& state, RenderSystem& render, int count, double secondsPerFrame) {
    state.counters["draw_calls"] = render.lastFrame().drawCalls();
    state.counters["sprites_per_60fps_frame"] = count * (1.0 / 60.0) / secondsPerFrame;
}

void BM_HeadlessFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int pages = static_cast<int>(state.range(1));
    Runtime runtime;
    auto& render = runtime.GetOrAddSystem<RenderSystem>(std::make_unique<HeadlessBackend>(kScreen));
    BuildScene(count, pages);
    FrameClock clock;
    clock.Start();
    for (auto _ : state) render.RenderNow();
    Report(state, render, count, clock.SecondsPerFrame(state));
}
BENCHMARK(BM_HeadlessFrame)
    ->Args({500, 1})
    ->Args({2000, 1})
    ->Args({8000, 1})
    ->Args({2000, 4})
    ->Unit(benchmark::kMicrosecond);

Window* SharedWindow() {
    // One window for the whole run; it outlives every benchmark's runtime.
    static std::unique_ptr<Window> window = [] {
        WindowSettings s;
        s.width = kScreen.width;
        s.height = kScreen.height;
        s.hidden = true;
        s.vsync = false;
        return std::make_unique<Window>(s);
    }();
    return window.get();
}

void BM_Gles3Frame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int pages = static_cast<int>(state.range(1));
    Window* window = nullptr;
    try {
        window = SharedWindow();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Runtime runtime;
    auto& render = runtime.GetOrAddSystem<RenderSystem>(std::make_unique<Gles3Backend>(*window));
    state.SetLabel(static_cast<Gles3Backend&>(render.backend()).deviceDescription());
    BuildScene(count, pages);
    render.RenderNow();  // uploads the pages and compiles the shader outside the timing
    render.backend().Finish();
    FrameClock clock;
    clock.Start();
    for (auto _ : state) {
        render.RenderNow();
        // Until the GPU is done: the frame is not drawn before then.
        render.backend().Finish();
    }
    Report(state, render, count, clock.SecondsPerFrame(state));
}
BENCHMARK(BM_Gles3Frame)
    ->UseRealTime()
    ->Args({500, 1})
    ->Args({2000, 1})
    ->Args({8000, 1})
    ->Args({2000, 4})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
