/*
 * Turns the controller's events into what is seen and heard: sprites on up to four renderers,
 * sounds, movement and template instances. Awake subscribes to the controller on the same object,
 * and OnDestroy takes the listeners off again. While a template instance exists, UpdateSprites
 * blanks the figure's own renderers, so the instance reference decides which of the two is
 * visible. The facing flag mirrors the object, the horizontal movement and each new instance.
 */
#include "game/animation/SpriteAnimationRenderer.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/SpriteAnimation.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/audio/SoundDefinition.h"

namespace game {

ENGINE_REGISTER(SpriteAnimationRenderer)

void SpriteAnimationRenderer::Reflect(engine::Reflector<SpriteAnimationRenderer>& r) {
    r.Field("mainRenderer", &SpriteAnimationRenderer::mainRenderer)
        .Field("shadowRenderer", &SpriteAnimationRenderer::shadowRenderer)
        .Field("shadow2Renderer", &SpriteAnimationRenderer::shadow2Renderer)
        .Field("pinRenderer", &SpriteAnimationRenderer::pinRenderer)
        .Field("movementTarget", &SpriteAnimationRenderer::movementTarget)
        .Field("volume", &SpriteAnimationRenderer::volume)
        .Field("flipShadow", &SpriteAnimationRenderer::flipShadow)
        .Field("_isFlipped", &SpriteAnimationRenderer::_isFlipped)
        .MethodFn<bool>("SetIsFlipped",
                        [](SpriteAnimationRenderer& s, bool f) { s.SetIsFlipped(f); });
}

void SpriteAnimationRenderer::Awake() {
    if (!movementTarget) movementTarget = transform()->root();
    if (!mainRenderer) mainRenderer = GetComponent<engine::SpriteRenderer>();
    // The controller is not yet looked up here, so this call applies only the scale and draws
    // nothing.
    SetIsFlipped(_isFlipped);
    controller = GetComponent<SpriteAnimationControllerBase>();
    if (SpriteAnimationControllerBase* c = controller.get()) {
        // The ids are kept because Unsubscribe needs them; the listeners capture this component
        // and must not outlive it.
        frameChangedId_ =
            c->OnFrameChanged.Add([this](const SpriteAnimationFrame* f) { OnFrameChanged(f); });
        flipDirId_ = c->OnFlipDir.Add([this] { OnFlipDir(); });
        templateStartId_ = c->OnTemplateStart.Add([this] { OnTemplateStart(); });
        templateEndId_ = c->OnTemplateEnd.Add([this] { OnTemplateEnd(); });
        moveId_ = c->OnMove.Add([this](const SpriteAnimationFrame& f) { OnMove(f); });
    } else {
        engine::Log::Error(DebugName() + ": no sprite animation controller on its object");
    }
    UpdateSprites(nullptr);
}

void SpriteAnimationRenderer::Unsubscribe() {
    SpriteAnimationControllerBase* c = controller.get();
    if (!c) return;
    c->OnFrameChanged.Remove(frameChangedId_);
    c->OnFlipDir.Remove(flipDirId_);
    c->OnTemplateStart.Remove(templateStartId_);
    c->OnTemplateEnd.Remove(templateEndId_);
    c->OnMove.Remove(moveId_);
}

void SpriteAnimationRenderer::OnDestroy() {
    Unsubscribe();
}

void SpriteAnimationRenderer::OnEnable() {
    SpriteAnimationControllerBase* c = controller.get();
    if (!c) return;
    UpdateSprites(c->currentFrame());
    // OnDisable removes the instance but leaves puppedSpawned set, so a template animation that is
    // still current gets its instance back here.
    if (c->puppedSpawned && !activeTemplateInstance) OnTemplateStart();
}

void SpriteAnimationRenderer::OnDisable() {
    UpdateSprites(nullptr);
    // A figure hidden and shown again gets a fresh instance.
    if (activeTemplateInstance) OnTemplateEnd();
}

void SpriteAnimationRenderer::SetIsFlipped(bool flipped) {
    _isFlipped = flipped;
    // Writes the whole local scale: any other size set on this object is replaced by 1, apart from
    // the sign of x.
    transform()->SetLocalScale({flipped ? -1.0f : 1.0f, 1, 1});
    if (SpriteAnimationControllerBase* c = controller.get()) UpdateSprites(c->currentFrame());
}

void SpriteAnimationRenderer::UpdateSprites(const SpriteAnimationFrame* frame) {
    // The order must match the drawings array below, since the two are paired by index.
    engine::SpriteRenderer* parts[] = {mainRenderer.get(), shadowRenderer.get(),
                                       shadow2Renderer.get(), pinRenderer.get()};
    const CompoundSprite* c = frame ? frame->compoundSprite.get() : nullptr;
    const bool instanceShown = static_cast<bool>(activeTemplateInstance);
    if (frame && !instanceShown && c) {
        const bool mirrored = useMirroredShadow();
        // Mirroring swaps the two shadow drawings between the two shadow renderers; the main and
        // additional sprites stay where they are.
        const engine::SpriteRef drawings[] = {
            c->sprite, mirrored ? c->shadowSpriteMirrored : c->shadowSprite,
            mirrored ? c->shadowSprite : c->shadowSpriteMirrored, c->additionalSprite};
        for (int i = 0; i < 4; ++i)
            if (parts[i]) parts[i]->sprite = drawings[i];
        return;
    }
    const bool hidden = !enabled() && !gameObject()->activeInHierarchy();
    // A null frame alone changes nothing, so a visible figure whose animation has ended keeps its
    // last drawing. A frame without a compound sprite does clear the renderers.
    if (instanceShown || hidden || (frame && !c))
        for (engine::SpriteRenderer* part : parts)
            if (part) part->sprite = nullptr;
}

void SpriteAnimationRenderer::OnFrameChanged(const SpriteAnimationFrame* frame) {
    UpdateSprites(frame);
    // The sound is tied to the controller's event and not to UpdateSprites, so redrawing on
    // enabling or turning does not play it again.
    if (frame && frame->sound) frame->sound->Play(gameObject(), volume, 1);
}

void SpriteAnimationRenderer::OnMove(const SpriteAnimationFrame& frame) {
    const engine::Sprite* drawing = frame.drawing();
    engine::Transform* target = movementTarget.get();
    // The drawing supplies the pixel scale, so a frame without one cannot move the figure.
    if (!drawing || !target) return;
    const float p = drawing->pixelsPerUnit();
    const float s = _isFlipped ? -1.0f : 1.0f;
    // An offset of (12, 4) at 100 pixels per unit moves a flipped figure by (-0.12, 0.04).
    target->Translate({s * frame.offset.x / p, frame.offset.y / p, 0});
}

void SpriteAnimationRenderer::OnTemplateStart() {
    SpriteAnimationControllerBase* c = controller.get();
    // SetAnimation stores the new name before it raises the start event, so this already finds the
    // template animation.
    SpriteAnimation* anim = c ? c->currentAnim() : nullptr;
    if (!anim || !anim->hasTemplate()) {
        engine::Log::Error(DebugName() +
                           ": a template instance was asked for, but the current "
                           "animation has no template");
        return;
    }
    if (activeTemplateInstance) engine::Log::Error("puppet already exists...");
    engine::Transform* own = transform();
    engine::GameObject* copy =
        engine::Instantiate(anim->template_, own->parent(), own->position(), own->rotation());
    // The copy is a sibling of this object and not its child, so it does not inherit the mirrored
    // scale and needs its own.
    copy->transform()->SetLocalScale({_isFlipped ? -1.0f : 1.0f, 1, 1});
    auto* instance = copy->GetComponent<AnimationTemplateInstance>();
    if (!instance) {
        // The name is copied first because the message is built after the object has been given up
        // for destruction.
        std::string name = copy->name;
        // No one could finish it: the puppet would stand there for ever.
        engine::Destroy(copy);
        throw engine::Error("'Puppet' script not found on object '" + name + "'");
    }
    // Must be set before UpdateSprites below, which hides the figure's own sprites only when it
    // sees an instance.
    activeTemplateInstance = instance;
    engine::Ref<SpriteAnimationControllerBase> owner = c;
    // The listener holds a checked reference to the controller, which may be gone when the
    // instance finishes. It only sets the flag; the controller's next step reads it and lets the
    // playhead move on.
    instance->onFinish.AddListener([owner] {
        if (SpriteAnimationControllerBase* ctl = owner.get()) ctl->puppetFinished = true;
    });
    UpdateSprites(c->currentFrame());
    // Raised last, so listeners find the instance registered and the figure's own sprites already
    // hidden.
    OnTemplateInstantiated.Raise(instance);
}

void SpriteAnimationRenderer::OnTemplateEnd() {
    // Both the controller's end event and OnDisable lead here, so having no instance left is a
    // normal case.
    if (AnimationTemplateInstance* instance = activeTemplateInstance.get())
        engine::Destroy(instance->gameObject());
    // Once this is cleared, the next frame sent by the controller is drawn on the figure's own
    // renderers again.
    activeTemplateInstance = nullptr;
}

}  // namespace game
