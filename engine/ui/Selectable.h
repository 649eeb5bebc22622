// The base of widgets the player presses (buttons, toggles): whether it reacts
// (interactable), and how it shows its state — normal, highlighted (pointer over it),
// pressed, disabled — by tinting its target graphic or by swapping the target image's
// sprite. Fades run on real time, so menus work while the game is paused.
#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class Graphic;
class Image;

enum class Transition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    ENGINE_STRUCT(ColorBlock)
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time
    static void Reflect(Reflector<ColorBlock>& r);
    Color For(SelectionState state) const;
};

// Sprites shown in each state; the normal state shows the image's own sprite.
struct SpriteState {
    ENGINE_STRUCT(SpriteState)
    SpriteRef highlightedSprite;
    SpriteRef pressedSprite;
    SpriteRef selectedSprite;
    SpriteRef disabledSprite;
    static void Reflect(Reflector<SpriteState>& r);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    ENGINE_CLASS(Selectable, Component)
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    // The graphic the transition acts on; the object's own graphic when left unset.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    SpriteState spriteState;

    static void Reflect(Reflector<Selectable>& r);

    // Interactable, and enabled on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void SetInteractable(bool value);
    // The target graphic when it is an Image (what sprite swaps change).
    Image* image() const;

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows changes of interactable made by code.
    void Update() override;

protected:
    void EvaluateAndTransition(bool instant);
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool applied_ = false;
    SelectionState appliedState_ = SelectionState::Normal;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::Transition, {engine::ui::Transition::None, "None"},
                  {engine::ui::Transition::ColorTint, "ColorTint"},
                  {engine::ui::Transition::SpriteSwap, "SpriteSwap"})
