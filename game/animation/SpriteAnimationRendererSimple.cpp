/*
 * Subscribes to the controller on its own object and copies the sprite of each announced frame
 * into the sprite renderer beside it. Awake finds both components, adds the handler and blanks the
 * renderer, so the drawing set in the scene is gone until the first frame event. OnDestroy removes
 * the handler, which holds a pointer to this object.
 */
#include "game/animation/SpriteAnimationRendererSimple.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/animation/SpriteAnimationFrame.h"

namespace game {

ENGINE_REGISTER(SpriteAnimationRendererSimple)

void SpriteAnimationRendererSimple::Awake() {
    controller = GetComponent<SpriteAnimationControllerBase>();
    mainRenderer = GetComponent<engine::SpriteRenderer>();
    if (SpriteAnimationControllerBase* c = controller.get())
        frameChangedId_ =
            c->OnFrameChanged.Add([this](const SpriteAnimationFrame* f) { OnFrameChanged(f); });
    else
        engine::Log::Error(DebugName() + ": no sprite animation controller on its object");
    if (engine::SpriteRenderer* r = mainRenderer.get()) r->sprite = nullptr;
}

void SpriteAnimationRendererSimple::OnDestroy() {
    if (SpriteAnimationControllerBase* c = controller.get())
        c->OnFrameChanged.Remove(frameChangedId_);
}

void SpriteAnimationRendererSimple::OnFrameChanged(const SpriteAnimationFrame* frame) {
    engine::SpriteRenderer* r = mainRenderer.get();
    if (!r) return;
    // A null frame, or one without a compound sprite, blanks the renderer instead of leaving the
    // last drawing up.
    r->sprite = frame && frame->compoundSprite ? frame->compoundSprite->sprite : nullptr;
}

}  // namespace game
