/*
 * Keeps the list of registered toggles and switches the others off when one goes on. The switching
 * goes back through each toggle's own setter, so marks and listeners follow, and the toggle asks
 * this group in turn whether another is on.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/data/FieldTraits.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

ENGINE_REGISTER(ToggleGroup)

void ToggleGroup::Reflect(Reflector<ToggleGroup>& r) {
    r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (auto& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Works on a copy, because a listener may enable or disable toggles and so change toggles_
    // during the loop.
    auto list = toggles_;
    for (auto& t : list) {
        Toggle* other = t.get();
        if (!other || other == toggle || !other->isOn()) continue;
        if (notify)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

bool ToggleGroup::AnyOtherToggleOn(const Toggle* except) const {
    for (auto& t : toggles_)
        if (t && t.get() != except && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Switching off is allowed for the length of the loop, since the last toggle on would
    // otherwise refuse; the setting is then restored.
    bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    auto list = toggles_;
    for (auto& t : list)
        if (Toggle* toggle = t.get())
            notify ? toggle->SetIsOn(false) : toggle->SetIsOnWithoutNotify(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    // Dead references go first, so that front() below is a live toggle.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
    // The first one on in registration order wins: with A off, B on and C on, B stays and C goes
    // off.
    if (Toggle* first = GetFirstActiveToggle()) NotifyToggleOn(first);
}

}  // namespace engine::ui
