/*
 * Lets only clicks with button 0 through to Press, which invokes onClick unless the widget is not
 * interactable at that moment.
 */
#include "engine/ui/Button.h"
#include "engine/data/FieldTraits.h"

namespace engine::ui {

ENGINE_REGISTER(Button)

void Button::Reflect(Reflector<Button>& r) {
    r.Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine::ui
