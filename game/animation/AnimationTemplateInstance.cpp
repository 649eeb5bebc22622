/*
 * Collects the sprite renderers of its hierarchy on creation and exposes its finish event and
 * method to reflection.
 */
#include "game/animation/AnimationTemplateInstance.h"

#include "engine/render/SpriteRenderer.h"

namespace game {

ENGINE_REGISTER(AnimationTemplateInstance)

void AnimationTemplateInstance::Reflect(engine::Reflector<AnimationTemplateInstance>& r) {
    r.Field("onFinish", &AnimationTemplateInstance::onFinish)
        .Method("Finish", &AnimationTemplateInstance::Finish);
}

void AnimationTemplateInstance::Awake() {
    // Emptied first, so running Awake again would not list a renderer twice.
    spriteRenderersForBounds.clear();
    for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>(true))
        spriteRenderersForBounds.emplace_back(r);
}

}  // namespace game
