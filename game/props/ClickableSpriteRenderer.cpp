/*
 * Keeps a sprite renderer in step with a button. Awake fills in unset references, Start settles
 * the default sprite and listens to the button's down, release and toggle events, and OnDestroy
 * removes those listeners. Each event leads to UpdateSprite, which reads the button's present
 * state and not the event, so it can equally be called from data or on enabling.
 */
#include "game/props/ClickableSpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(ClickableSpriteRenderer)

void ClickableSpriteRenderer::Reflect(engine::Reflector<ClickableSpriteRenderer>& r) {
    r.Field("source", &ClickableSpriteRenderer::source)
        .Field("spriteRenderer", &ClickableSpriteRenderer::spriteRenderer)
        .Field("upSprite", &ClickableSpriteRenderer::upSprite)
        .Field("downSprite", &ClickableSpriteRenderer::downSprite)
        .Field("toggleOnSprite", &ClickableSpriteRenderer::toggleOnSprite)
        .Method("UpdateSprite", &ClickableSpriteRenderer::UpdateSprite)
        .Method("Shake", &ClickableSpriteRenderer::Shake);
}

void ClickableSpriteRenderer::Awake() {
    // What an editor would fill in when the component is added: the neighbours on its object.
    if (!source) source = GetComponent<Clickable>();
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void ClickableSpriteRenderer::Start() {
    if (!upSprite && spriteRenderer) upSprite = spriteRenderer->sprite;
    Clickable* button = source.get();
    if (!button) {
        engine::Log::Error("ClickableSpriteRenderer '" + gameObject()->path() +
                           "' has no source Clickable: it shows one sprite only");
        return;
    }
    engine::Ref<ClickableSpriteRenderer> self = this;
    auto update = [self] {
        if (ClickableSpriteRenderer* r = self.get()) r->UpdateSprite();
    };
    // The order is fixed: OnDestroy removes these by index, 0 for onDown, 1 for onRelease and 2
    // for onToggle.
    listeners_ = {button->onDown.AddListener(update), button->onRelease.AddListener(update),
                  button->onToggle.AddListener(update)};
    // Kept apart from source, so the listeners come off the button they were added to even if
    // source changes. It stays null when Start found no button, and OnDestroy then never indexes
    // the empty list.
    subscribed_ = button;
}

void ClickableSpriteRenderer::OnEnable() {
    UpdateSprite();
}

void ClickableSpriteRenderer::OnDestroy() {
    if (Clickable* button = subscribed_.get()) {
        button->onDown.RemoveListener(listeners_[0]);
        button->onRelease.RemoveListener(listeners_[1]);
        button->onToggle.RemoveListener(listeners_[2]);
    }
    listeners_.clear();
}

// Held down comes before switched on, and that before up. A state whose sprite is unset falls
// through to the next: a held switch that is on but has no downSprite shows toggleOnSprite. If
// nothing fits, the renderer keeps its sprite.
void ClickableSpriteRenderer::UpdateSprite() {
    engine::SpriteRenderer* r = spriteRenderer.get();
    Clickable* button = source.get();
    if (!r || !button) return;
    if (button->isDown && downSprite)
        r->sprite = downSprite;
    else if (button->isToggleSwitch && button->toggleOn() && toggleOnSprite)
        r->sprite = toggleOnSprite;
    else if (upSprite)
        r->sprite = upSprite;
}

void ClickableSpriteRenderer::Shake() {
    MainCamera* cam = MainCamera::instance();
    engine::Curve fallback{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    SceneExtensions::Shake(this, cam ? cam->shakeStrengthCurve : fallback, {kShakeStrength, 0});
}

}  // namespace game
