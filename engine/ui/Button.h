// A pressable widget: onClick fires when a press that began on it is released on it, while
// it is interactable.
#pragma once
#include "engine/data/DesignerEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button final : public Selectable, public IPointerClickHandler {
    ENGINE_CLASS(Button, Selectable)
public:
    DesignerEvent<> onClick;

    static void Reflect(Reflector<Button>& r);

    void OnPointerClick(PointerEventData& eventData) override;
    // Fires onClick as a click would (when interactable).
    void Press();
};

}  // namespace engine::ui
