/*
 * Turns pointer events and the interactable flag into one of four states and shows that state on
 * the target graphic. The pointer handlers update two flags and call EvaluateAndTransition, which
 * starts a transition only when the state differs from the last one applied. Update runs the same
 * check each time it is called. DoStateTransition is virtual, so a subclass can change how states
 * look without touching how they are chosen.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine::ui {

ENGINE_REGISTER(Selectable)

void ColorBlock::Reflect(Reflector<ColorBlock>& r) {
    r.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

Color ColorBlock::For(SelectionState state) const {
    // A starting value keeps the result defined for a state outside the enum.
    Color c = normalColor;
    switch (state) {
        case SelectionState::Normal:
            c = normalColor;
            break;
        case SelectionState::Highlighted:
            c = highlightedColor;
            break;
        case SelectionState::Pressed:
            c = pressedColor;
            break;
        case SelectionState::Disabled:
            c = disabledColor;
            break;
    }
    // The multiplier scales alpha too, and nothing is clamped here: the default disabled colour
    // with a multiplier of 2 gives 1.56 for red, green and blue and 1 for alpha.
    return {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier,
            c.a * colorMultiplier};
}

void SpriteState::Reflect(Reflector<SpriteState>& r) {
    r.Field("highlightedSprite", &SpriteState::highlightedSprite)
        .Field("pressedSprite", &SpriteState::pressedSprite)
        .Field("selectedSprite", &SpriteState::selectedSprite)
        .Field("disabledSprite", &SpriteState::disabledSprite);
}

void Selectable::Reflect(Reflector<Selectable>& r) {
    r.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors)
        .Field("spriteState", &Selectable::spriteState)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

// Shows the change at once instead of at the next Update, still with the normal fade.
void Selectable::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    EvaluateAndTransition(false);
}

// Null when the target is unset or is another kind of Graphic; a sprite swap then does nothing.
Image* Selectable::image() const {
    return dynamic_cast<Image*>(targetGraphic.get());
}

// The order of the tests matters: being disabled beats any pointer state. A press that slides off
// the widget shows as Normal, but pointerDown_ stays set, so it shows as Pressed again when the
// pointer returns.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    pointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // The same filter as in OnPointerDown, so letting go of another button does not end a press.
    if (e.button != 0) return;
    pointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition(false);
}

void Selectable::Awake() {
    // Must be filled in before the first transition, which has nothing to act on while the target
    // is null.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Forces a transition even if the state equals the one applied earlier. It is instant, so the
    // widget appears in its state without a fade.
    applied_ = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // With both flags cleared, a widget enabled again is not highlighted until a new enter event
    // comes. The look is then set directly, because currentSelectionState answers Disabled for a
    // component that is not enabled.
    pointerInside_ = pointerDown_ = false;
    // Back to the normal look at once: a hidden button must not come back pressed.
    DoStateTransition(SelectionState::Normal, true);
    applied_ = false;
}

void Selectable::Update() {
    EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant) {
    SelectionState state = currentSelectionState();
    // Keeps the repeated calls from Update from restarting a fade that is already running towards
    // this state.
    if (applied_ && state == appliedState_) return;
    // Recorded before the virtual call, so an override that leads back here in the same state
    // returns at once instead of recursing.
    applied_ = true;
    appliedState_ = state;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint:
            if (Graphic* g = targetGraphic.get())
                g->CrossFadeColor(colors.For(state), instant ? 0 : colors.fadeDuration);
            break;
        case Transition::SpriteSwap:
            if (Image* img = image()) {
                switch (state) {
                    case SelectionState::Normal:
                        // The states change only the override, so clearing it is enough to bring
                        // back the image's own sprite.
                        img->overrideSprite = nullptr;
                        break;
                    case SelectionState::Highlighted:
                        img->overrideSprite = spriteState.highlightedSprite;
                        break;
                    case SelectionState::Pressed:
                        img->overrideSprite = spriteState.pressedSprite;
                        break;
                    case SelectionState::Disabled:
                        img->overrideSprite = spriteState.disabledSprite;
                        break;
                }
            }
            break;
    }
}

}  // namespace engine::ui
