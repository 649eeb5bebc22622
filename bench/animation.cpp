// Frame-by-frame figures: N figures as the scenes build them (a root moved by the frame
// offsets; a queued controller, the animation renderer and four sprite renderers: figure,
// two shadows, overlay), each walking a looping 8-frame animation that turns it at its end.
// BM_FigureTick/N: one frame tick: every controller steps once (frame left, offset move,
// next frame drawn on the four renderers). BM_FigureTickAndFrame/N: the same plus the
// render system's frame of those renderers (headless: built, sorted, batched, kept).
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/CompoundSprite.h"
#include "game/animation/SpriteAnimation.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/core/FrameTickManager.h"

using namespace engine;

namespace {

constexpr int kFrames = 8;

SpriteRef MakeSprite(const TexturePtr& texture, int i, float w, float h) {
    Sprite::Definition d;
    d.name = "s" + std::to_string(i);
    d.texture = texture;
    d.pixelsFromTop = {static_cast<float>(i % 8) * 64, static_cast<float>(i / 8) * 64, w, h};
    d.untrimmedSize = {w, h};
    d.pixelsPerUnit = 80;
    return std::make_shared<const Sprite>(std::move(d));
}

// One atlas page, eight drawings with their shadows and overlays, the walk animation that
// turns at its end, and the scene's registry.
void BuildLibrary() {
    auto texture = std::make_shared<Texture>("figures", Image(512, 256, {0, 0, 0, 255}));
    auto* anim = new game::SpriteAnimation();
    anim->name = "anim-walk-turn-walk";
    anim->flipDirectionAtEnd = true;
    for (int f = 0; f < kFrames; ++f) {
        auto drawing = std::make_unique<game::CompoundSprite>();
        drawing->sprite = MakeSprite(texture, f, 64, 64);
        drawing->shadowSprite = MakeSprite(texture, 8 + f, 64, 16);
        drawing->shadowSpriteMirrored = MakeSprite(texture, 16 + f, 64, 16);
        drawing->additionalSprite = MakeSprite(texture, 24 + f, 16, 16);
        game::SpriteAnimationFrame frame;
        frame.compoundSprite.asset = drawing.get();
        frame.offset = {-6, 0};
        anim->frames.push_back(frame);
        AssetCache::current().Add("bench/drawing" + std::to_string(f), std::move(drawing));
    }
    // Its name is its path's file name, as for a loaded animation.
    AssetCache::current().Add("bench/anim-walk-turn-walk.json", std::unique_ptr<Asset>(anim));
    auto* manager = GameObject::Create("Animations")->AddComponent<game::AnimationManager>();
    manager->Register(anim);
}

SpriteRenderer* Part(GameObject* root, const char* name) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    return go->AddComponent<SpriteRenderer>();
}

// Figures in rows over the view, each at its own phase of the walk; each steps on the tick.
void BuildFigures(int count) {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = 5;
    for (int i = 0; i < count; ++i) {
        auto* root = GameObject::Create("Figure");
        root->transform()->SetPosition(
            {static_cast<float>(i % 10) * 1.2f - 6, static_cast<float>(i / 10) * 1.5f - 4, 0});
        auto* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform(), false);
        body->SetActive(false);
        body->AddComponent<SpriteRenderer>();
        auto* controller = body->AddComponent<game::SpriteAnimationControllerQueued>();
        auto* renderer = body->AddComponent<game::SpriteAnimationRenderer>();
        renderer->shadowRenderer = Part(root, "Shadow");
        renderer->shadow2Renderer = Part(root, "Shadow2");
        renderer->pinRenderer = Part(root, "Pin");
        renderer->movementTarget = root->transform();
        body->SetActive(true);
        controller->AddToQueue("anim-walk-turn-walk");
        controller->UpdateAnimation();
        for (int k = 0; k < i % kFrames; ++k) controller->Step();
        Ref<game::SpriteAnimationControllerQueued> ref = controller;
        game::FrameTickManager::OnFrameTick().Add([ref] {
            if (auto* c = ref.get()) c->UpdateAnimation();
        });
    }
}

// A tick belongs to a new display frame: a queued controller steps once per display frame.
void NextTick(Runtime& runtime) {
    ++runtime.timeState.frameCount;
    game::FrameTickManager::FrameTick();
}

void BM_FigureTick(benchmark::State& state) {
    game::FrameTickManager::ResetToDefaults();
    Runtime runtime;
    runtime.GetOrAddSystem<RenderSystem>(std::make_unique<HeadlessBackend>(PixelSize{1024, 768}));
    BuildLibrary();
    BuildFigures(static_cast<int>(state.range(0)));
    for (auto _ : state) NextTick(runtime);
    state.counters["figures"] = static_cast<double>(state.range(0));
    game::FrameTickManager::ResetToDefaults();
}
BENCHMARK(BM_FigureTick)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_FigureTickAndFrame(benchmark::State& state) {
    game::FrameTickManager::ResetToDefaults();
    Runtime runtime;
    auto& render = runtime.GetOrAddSystem<RenderSystem>(
        std::make_unique<HeadlessBackend>(PixelSize{1024, 768}));
    BuildLibrary();
    BuildFigures(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        NextTick(runtime);
        render.RenderNow();
    }
    state.counters["draw_calls"] = render.lastFrame().drawCalls();
    game::FrameTickManager::ResetToDefaults();
}
BENCHMARK(BM_FigureTickAndFrame)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
