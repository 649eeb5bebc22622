// Three baked man puppets (templates/puppets/man.json, ten hinged bodies each) standing on a
// floor, each held at the hips by a hinge to the world and with drawn legs (PuppetLegs on a
// SpriteAnimationPlayer playing the person's walk), pulled to and fro hard enough that the
// legs keep stepping, with the headless render backend.
// BM_PuppetsPulledFrame: one whole frame (1/60 s on the virtual clock): input, the physics
// of thirty bodies and their joints, the pulls, the legs' reactions and steps, the sprite
// renderers and the draw list. Counters: cpu_ms (CPU time per frame), steps (leg steps per
// second of game time, to show the legs really step).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/animation/SpriteAnimationPlayer.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/puppets/PuppetLegs.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Pulls its body sideways, turning the pull round every half second.
class SwayPull : public Component {
    ENGINE_CLASS(SwayPull, Component)
public:
    float force = 1500;
    float flipAfter = 0.5f;
    float clock = 0;
    void FixedUpdate() override {
        clock += 0.02f;
        if (clock >= flipAfter) {
            clock = 0;
            force = -force;
        }
        GetComponent<Rigidbody2D>()->AddForce({force, 0});
    }
};

void BM_PuppetsPulledFrame(benchmark::State& state) {
    Runtime runtime;
    DataPaths::UseDefaultRoots(LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR);
    ProjectSettings::Reload();
    runtime.GetOrAddSystem<RenderSystem>(std::make_unique<HeadlessBackend>(PixelSize{1280, 720}));
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = 4.5f;
    cam->isMain = true;
    auto* animations = GameObject::Create("Animations");
    animations->SetActive(false);
    animations->AddComponent<game::AnimationManager>()->animationFolders = {"assets/animations"};
    animations->SetActive(true);
    GameObject::Create("Floor")->AddComponent<BoxCollider2D>()->SetSize({40, 0.2f});

    // Standing where they were put, free to step either way for as long as it runs.
    game::PuppetLegs::startStepOffset = 0;
    game::PuppetLegs::minStepOffset = 1000;
    game::PuppetLegs::maxStepOffset = -1000;
    std::vector<game::PuppetLegs*> legs;
    for (int i = 0; i < 3; ++i) {
        GameObject* man = Instantiate(TemplateRef("templates/puppets/man.json"), nullptr,
                                      {-3.0f + 3.0f * static_cast<float>(i), 0.1f, 0}, 0);
        if (!man) {
            state.SkipWithError("templates/puppets/man.json did not load");
            return;
        }
        Transform* body = man->transform()->Find("body");
        if (!body) {
            state.SkipWithError("the man puppet has no body");
            return;
        }
        // Held at the hips, so the pulls load the hinge instead of dragging him off.
        auto* hold = body->gameObject()->AddComponent<HingeJoint2D>();
        hold->SetConnectedBody(nullptr);
        body->gameObject()->AddComponent<SwayPull>();
        auto* drawn = GameObject::Create("Legs", man->transform());
        drawn->SetActive(false);
        drawn->AddComponent<SpriteRenderer>()->sortingLayerName = "Characters";
        drawn->AddComponent<game::SpriteAnimationControllerBase>();
        drawn->AddComponent<game::SpriteAnimationRenderer>()->movementTarget = drawn->transform();
        drawn->AddComponent<game::SpriteAnimationPlayer>()->fps = 12;
        auto* l = drawn->AddComponent<game::PuppetLegs>();
        l->leftAnimName = "walk-loop-walk";
        l->rightAnimName = "walk-loop-walk";
        l->forceHinge = hold;
        drawn->SetActive(true);
        legs.push_back(l);
    }
    runtime.StepFrames(60, kFrame);
    int frames = 0, changes = 0;
    std::vector<int> last;
    for (auto* l : legs) last.push_back(l->currentStep);
    std::clock_t start = std::clock();
    for (auto _ : state) {
        runtime.StepFrame(kFrame);
        ++frames;
        for (size_t k = 0; k < legs.size(); ++k) {
            if (legs[k]->currentStep != last[k]) ++changes;
            last[k] = legs[k]->currentStep;
        }
    }
    double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    state.counters["cpu_ms"] = 1000 * seconds / static_cast<double>(state.iterations());
    state.counters["steps"] = frames ? changes / (frames * kFrame) : 0;
    game::PuppetLegs::ResetToDefaults();
}
BENCHMARK(BM_PuppetsPulledFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
