// An on/off widget: a click flips it, the mark graphic shows while it is on, and
// onValueChanged tells listeners the new value. In a ToggleGroup, switching one on switches
// the others off, and the last one on cannot be switched off unless the group allows it.
#pragma once
#include "engine/data/DesignerEvent.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

enum class ToggleTransition { None, Fade };

class Toggle final : public Selectable, public IPointerClickHandler {
    ENGINE_CLASS(Toggle, Selectable)
public:
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    // The mark shown while on.
    Ref<Graphic> graphic;
    DesignerEvent<bool> onValueChanged;

    static void Reflect(Reflector<Toggle>& r);

    bool isOn() const { return isOn_; }
    // Changes the value and tells the listeners; a group may refuse to switch its last
    // toggle off (then nothing changes and nobody is told).
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    void PlayEffect(bool instant);
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    Ref<ToggleGroup> registeredWith_;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::ToggleTransition, {engine::ui::ToggleTransition::None, "None"},
                  {engine::ui::ToggleTransition::Fade, "Fade"})
