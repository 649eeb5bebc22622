// Costs of the user interface: making a label's bitmap again, the widget ray cast, and the
// canvas pass (see bench/README.md).
#include <benchmark/benchmark.h>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

const char* kLines[] = {
    "Where are you going, and why in such a hurry on a day like this?",
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。",
};

GameObject* Widget(const char* name, GameObject* parent, Vec2 lowerLeft, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* rt = RectTransform::Ensure(go);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = lowerLeft;
    rt->sizeDelta = size;
    return go;
}

// A speech-bubble label, 300 × 120 canvas units at scale 1, 20-pixel text wrapped over
// three or four lines; each iteration the text changes, so layout and rasterising run in full.
void BM_TextRerender(benchmark::State& state) {
    DataPaths::UseDefaultRoots(LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR);
    Runtime runtime;
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* label = Widget("Label", canvas->gameObject(), {0, 0}, {300, 120})->AddComponent<Text>();
    label->fontSize = 20;
    label->bestFit = state.range(1) != 0;
    label->minSize = 10;
    label->maxSize = 30;
    const std::string base = kLines[state.range(0)];
    Canvas::ForceUpdateCanvases();
    long n = 0;
    for (auto _ : state) {
        label->text = base + std::to_string(n++);
        benchmark::DoNotOptimize(label->bitmap().image.data());
    }
    state.SetLabel(std::string(state.range(0) ? "Japanese" : "Latin") +
                   (label->bestFit ? ", best fit" : ""));
}
BENCHMARK(BM_TextRerender)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Unit(benchmark::kMicrosecond);

// 200 buttons with a label each, 20 × 10 in a grid over a 1024 × 768 overlay canvas.
struct Menu {
    Runtime runtime;
    Canvas* canvas;
    Menu() {
        DataPaths::UseDefaultRoots(LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        GameObject* panel = Widget("Panel", canvas->gameObject(), {0, 0}, {1024, 768});
        panel->AddComponent<ui::Image>();
        auto* grid = panel->AddComponent<GridLayoutGroup>();
        grid->cellSize = {48, 70};
        grid->spacing = {3, 6};
        grid->constraint = GridConstraint::FixedColumnCount;
        grid->constraintCount = 20;
        for (int i = 0; i < 200; ++i) {
            GameObject* b = Widget("Button", panel, {0, 0}, {48, 70});
            b->AddComponent<ui::Image>();
            b->AddComponent<Button>();
            b->transform()->SetLocalRotation(static_cast<float>(i % 7));
            auto* t = Widget("Label", b, {4, 4}, {40, 30})->AddComponent<Text>();
            t->text = std::to_string(i + 1);
            t->raycastTarget = false;
        }
        Canvas::ForceUpdateCanvases();
    }
};

void BM_Raycast200(benchmark::State& state) {
    Menu menu;
    std::vector<RaycastResult> hits;
    int i = 0;
    for (auto _ : state) {
        // Points walk over the grid, hitting a button and the panel most of the time.
        Vec2 p{static_cast<float>((i * 37) % 1024), static_cast<float>(768 - (i * 53) % 768)};
        ++i;
        RaycastAll(p, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["widgets"] = 401;
}
BENCHMARK(BM_Raycast200)->Unit(benchmark::kMicrosecond);

// The canvas pass over the same menu (placement, grid layout, transforms, drawing order);
// the labels' bitmaps are already made and stay cached.
void BM_CanvasPass200(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) UISystem::current().UpdateCanvases();
}
BENCHMARK(BM_CanvasPass200)->Unit(benchmark::kMicrosecond);

}  // namespace
