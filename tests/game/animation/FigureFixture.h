// A figure as the scenes build it: a root moved by the frame offsets, and below it the
// animated child with a queued controller, the animation renderer and its four sprite
// renderers. A recorder writes every notification of the controller into one list, so a
// test compares whole sequences ("move:a0", "frame:a1", "event:impact", "finished:A", ...).
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/animation/SpriteAnimationFrame.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/core/FrameTickManager.h"

namespace animtest {

inline std::string FrameName(const game::SpriteAnimationFrame* f) {
    if (!f) return "none";
    const engine::Sprite* s = f->drawing();
    return s ? s->name() : "empty";
}

struct Recorder {
    std::vector<std::string> log;
    void Attach(game::SpriteAnimationControllerBase& c) {
        c.OnMove.Add([this](const game::SpriteAnimationFrame& f) {
            log.push_back("move:" + FrameName(&f));
        });
        c.OnFrameChanged.Add([this](const game::SpriteAnimationFrame* f) {
            log.push_back("frame:" + FrameName(f));
        });
        c.OnAnimationEvent.Add([this](const std::string& e) { log.push_back("event:" + e); });
        c.OnAnimationFinished.Add([this](const std::string& n) { log.push_back("finished:" + n); });
        c.OnFlipDir.Add([this] { log.push_back("flip"); });
        c.OnTemplateStart.Add([this] { log.push_back("tstart"); });
        c.OnTemplateEnd.Add([this] { log.push_back("tend"); });
    }
    // A completion callback that records itself.
    std::function<void()> Done(const std::string& name) {
        return [this, name] { log.push_back("done:" + name); };
    }
    // The entries recorded since the last Take.
    std::vector<std::string> Take() {
        std::vector<std::string> out(log.begin() + static_cast<long>(taken), log.end());
        taken = log.size();
        return out;
    }
    size_t taken = 0;
};

// Steps a controller on every frame tick, as interactive objects do.
class TickStepper : public engine::Component {
    ENGINE_CLASS(TickStepper, engine::Component)
public:
    engine::Ref<game::SpriteAnimationControllerBase> controller;
    void OnEnable() override {
        id_ = game::FrameTickManager::OnFrameTick().Add([this] {
            if (auto* c = controller.get()) c->UpdateAnimation();
        });
    }
    void OnDisable() override { game::FrameTickManager::OnFrameTick().Remove(id_); }

private:
    engine::EventId id_ = 0;
};

// Runs a function in its Update: code of an ordinary per-frame call.
class Director : public engine::Component {
    ENGINE_CLASS(Director, engine::Component)
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
};

struct Figure {
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;
    game::SpriteAnimationControllerQueued* controller = nullptr;
    game::SpriteAnimationRenderer* renderer = nullptr;
    engine::SpriteRenderer *main = nullptr, *shadow = nullptr, *shadow2 = nullptr, *pin = nullptr;

    static Figure Make(const std::string& name, bool flipped = false, bool flipShadow = false) {
        Figure f;
        f.root = engine::GameObject::Create(name);
        f.body = engine::GameObject::Create("Body");
        f.body->transform()->SetParent(f.root->transform(), false);
        f.body->SetActive(false);
        f.main = f.body->AddComponent<engine::SpriteRenderer>();
        auto part = [&f](const char* n) {
            auto* go = engine::GameObject::Create(n);
            go->transform()->SetParent(f.root->transform(), false);
            return go->AddComponent<engine::SpriteRenderer>();
        };
        f.shadow = part("Shadow");
        f.shadow2 = part("Shadow2");
        f.pin = part("Pin");
        f.controller = f.body->AddComponent<game::SpriteAnimationControllerQueued>();
        f.renderer = f.body->AddComponent<game::SpriteAnimationRenderer>();
        f.renderer->shadowRenderer = f.shadow;
        f.renderer->shadow2Renderer = f.shadow2;
        f.renderer->pinRenderer = f.pin;
        f.renderer->movementTarget = f.root->transform();
        f.renderer->_isFlipped = flipped;
        f.renderer->flipShadow = flipShadow;
        f.body->SetActive(true);
        return f;
    }
    static std::string Shown(const engine::SpriteRenderer* r) {
        return r->sprite ? r->sprite->name() : "none";
    }
    engine::Vec3 position() const { return root->transform()->position(); }
};

}  // namespace animtest
