// Swaps the sprite of one renderer to each frame a controller shows; no movement, mirroring,
// sounds or templates (props that only flip through drawings).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SpriteAnimationControllerBase;
struct SpriteAnimationFrame;

class SpriteAnimationRendererSimple : public engine::Component {
    ENGINE_CLASS(SpriteAnimationRendererSimple, engine::Component)
public:
    // Both found on the same object on creation.
    engine::Ref<SpriteAnimationControllerBase> controller;
    engine::Ref<engine::SpriteRenderer> mainRenderer;

    void OnFrameChanged(const SpriteAnimationFrame* frame);

    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventId frameChangedId_ = 0;
};

}  // namespace game
