// One whole frame of a scene that has the shape of the story's: nested sprites drawn by a
// headless camera and boxes resting on scenery, so the costs that grow with every object
// (world matrices, a collider's body, the draw list's buffers, system lookups) show. It uses
// only the public API, so the same file builds against an older engine for the ratio (see
// bench/README.md and bench/compare-base).
#include <benchmark/benchmark.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/headless/HeadlessBackend.h"

// Every allocation of the program is counted, so the frame's own can be read off. Not
// inlined: the compiler would pair a visible malloc with the delete it cannot see.
namespace {
std::atomic<long long> gAllocations{0};
}
[[gnu::noinline]] void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace engine;

namespace {

constexpr int kStacks = 20;  // 20 stacks of 10 nested sprites: 200 sprites
constexpr int kStackDepth = 10;
constexpr int kSlabs = 10;  // 10 slabs of scenery with 10 boxes resting on each: 100 contacts
constexpr int kBoxesPerSlab = 10;
constexpr float kStep = 0.02f;  // one fixed step per frame

SpriteRef MakeSprite() {
    Image image(64, 64, {255, 255, 255, 255});
    Sprite::Definition d;
    d.name = "piece";
    d.texture = std::make_shared<Texture>("page", std::move(image));
    d.pixelsFromTop = {0, 0, 64, 64};
    d.untrimmedSize = {64, 64};
    d.pixelsPerUnit = 80;
    return std::make_shared<const Sprite>(std::move(d));
}

// Stacks of sprites, each a child of the one below (turned and shrunk a little), under a
// "Level" root. When they sway, every world matrix of the stacks changes every frame.
std::vector<Transform*> BuildStacks(Transform* level, const SpriteRef& sprite) {
    std::vector<Transform*> bottoms;
    for (int s = 0; s < kStacks; ++s) {
        Transform* parent = GameObject::Create("Stack", level)->transform();
        parent->SetLocalPosition({static_cast<float>(s) * 0.6f - 6, -3, 0});
        bottoms.push_back(parent);
        for (int d = 0; d < kStackDepth; ++d) {
            auto* r = GameObject::Create("Piece", parent)->AddComponent<SpriteRenderer>();
            r->sprite = sprite;
            Transform* t = r->transform();
            t->SetLocalPosition({0, d == 0 ? 0.0f : 0.5f, 0});
            t->SetLocalRotation(3);
            t->SetLocalScale({0.95f, 0.95f, 1});
            parent = t;
        }
    }
    return bottoms;
}

// Slabs of scenery (colliders without a body, two levels below the root) with boxes
// asleep on them: every step each box's contact stays, and both sides hear of it.
void BuildRestingBoxes(Transform* level) {
    Transform* scenery = GameObject::Create("Scenery", level)->transform();
    for (int s = 0; s < kSlabs; ++s) {
        GameObject* slab = GameObject::Create("Slab", scenery);
        slab->transform()->SetLocalPosition({static_cast<float>(s) * 12, 0, 0});
        slab->AddComponent<BoxCollider2D>()->SetSize({11, 1});
        for (int b = 0; b < kBoxesPerSlab; ++b) {
            GameObject* box = GameObject::Create("Box", level);
            box->transform()->SetLocalPosition(
                {static_cast<float>(s) * 12 - 4.5f + static_cast<float>(b), 1.0f, 0});
            box->AddComponent<Rigidbody2D>();
            box->AddComponent<BoxCollider2D>()->SetSize({0.8f, 0.8f});
        }
    }
}

void BM_NestedFrame(benchmark::State& state, bool sway) {
    Runtime runtime;
    runtime.GetOrAddSystem<RenderSystem>(std::make_unique<HeadlessBackend>(PixelSize{1024, 768}));
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = 5;
    Transform* level = GameObject::Create("Level")->transform();
    std::vector<Transform*> bottoms = BuildStacks(level, MakeSprite());
    BuildRestingBoxes(level);
    // Two seconds for the boxes to settle and fall asleep, and for every buffer to grow.
    runtime.StepFrames(100, kStep);

    int frame = 0;
    long long allocations = 0;
    for (auto _ : state) {
        if (sway) {
            float angle = 20 * std::sin(static_cast<float>(++frame) * 0.05f);
            for (Transform* t : bottoms) t->SetLocalRotation(angle);
        }
        long long before = gAllocations.load(std::memory_order_relaxed);
        runtime.StepFrame(kStep);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["contacts"] = static_cast<double>(PhysicsWorld2D::Get().contacts().pairCount());
    state.counters["draw_items"] = RenderSystem::current().lastFrame().itemCount();
}
BENCHMARK_CAPTURE(BM_NestedFrame, still, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NestedFrame, swaying, true)->Unit(benchmark::kMicrosecond);

}  // namespace
