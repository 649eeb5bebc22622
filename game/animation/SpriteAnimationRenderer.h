// Draws a controller's frames on up to four sprite renderers (the figure, its shadow, a
// second shadow drawing and the overlay), mirrors the figure when it faces right, moves the
// figure's root by each frame's offset, plays frame sounds, and shows an instance of the
// template instead of the drawing while a template animation plays.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class AnimationTemplateInstance;
class SpriteAnimationControllerBase;
struct SpriteAnimationFrame;

class SpriteAnimationRenderer : public engine::Component {
    ENGINE_CLASS(SpriteAnimationRenderer, engine::Component)
public:
    // Raised after a template instance has been created.
    engine::Event<AnimationTemplateInstance*> OnTemplateInstantiated;
    // The controller on the same object, found on creation.
    engine::Ref<SpriteAnimationControllerBase> controller;
    // Shows the drawing; the sprite renderer on the same object when unset.
    engine::Ref<engine::SpriteRenderer> mainRenderer;
    engine::Ref<engine::SpriteRenderer> shadowRenderer;
    engine::Ref<engine::SpriteRenderer> shadow2Renderer;
    // Shows the overlay drawing.
    engine::Ref<engine::SpriteRenderer> pinRenderer;
    // Moved by frame offsets; the root of this object's hierarchy when unset (set it: inside
    // a story scene that root is the whole scene).
    engine::Ref<engine::Transform> movementTarget;
    engine::Ref<AnimationTemplateInstance> activeTemplateInstance;
    // Volume of frame sounds.
    float volume = 1;
    // The shadow drawings are mirrored relative to the figure.
    bool flipShadow = false;
    // The figure is drawn mirrored (facing right); the designer's start value.
    bool _isFlipped = false;

    static void Reflect(engine::Reflector<SpriteAnimationRenderer>& r);

    bool isFlipped() const { return _isFlipped; }
    // Mirrors the drawing about its pivot (the own transform's x scale) and redraws the
    // current frame so the shadow drawings follow at once.
    void SetIsFlipped(bool flipped);
    bool useMirroredShadow() const { return flipShadow != _isFlipped; }

    // Shows the frame's drawings, blanks them (template instance, empty frame), or leaves
    // the last drawing when there is neither a frame nor an instance.
    void UpdateSprites(const SpriteAnimationFrame* frame);

    void OnFrameChanged(const SpriteAnimationFrame* frame);
    void OnFlipDir() { SetIsFlipped(!_isFlipped); }
    void OnMove(const SpriteAnimationFrame& frame);
    // Creates the instance of the current animation's template; throws engine::Error when
    // the template has no AnimationTemplateInstance.
    void OnTemplateStart();
    void OnTemplateEnd();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    engine::EventId frameChangedId_ = 0, flipDirId_ = 0, templateStartId_ = 0, templateEndId_ = 0,
                    moveId_ = 0;
};

}  // namespace game
