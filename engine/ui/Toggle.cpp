/*
 * Flips a value on a click, fades the mark to match and tells listeners. Changes go through Set(),
 * which asks the group for leave before it stores anything. registeredWith_ remembers the group
 * that holds this toggle, so that it can be unregistered even after group_ has changed.
 */
#include "engine/ui/Toggle.h"
#include "engine/data/FieldTraits.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

ENGINE_REGISTER(Toggle)

namespace {
constexpr float kMarkFadeSeconds = 0.1f;
}

void Toggle::Reflect(Reflector<Toggle>& r) {
    r.Field("isOn", &Toggle::isOn_)
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group_)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (registeredWith_) registeredWith_->UnregisterToggle(this);
    registeredWith_ = nullptr;
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        registeredWith_ = group;
        if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetGroup(group_.get());
    // Instant, so a toggle that appears shows its state at once instead of fading to it.
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (registeredWith_) registeredWith_->UnregisterToggle(this);
    registeredWith_ = nullptr;
    Selectable::OnDisable();
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.get();
    bool inGroup = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // Checked before anything changes, so a refusal leaves the value, the mark and the listeners
    // untouched.
    if (!value && inGroup && !g->allowSwitchOff && !g->AnyOtherToggleOn(this)) return;
    // Stored before the group is told: the group switches the others off through Set(), and their
    // check for another toggle that is on has to find this one.
    isOn_ = value;
    if (value && inGroup) g->NotifyToggleOn(this, notify);
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* mark = graphic.get())
        mark->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0 : kMarkFadeSeconds);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine::ui
