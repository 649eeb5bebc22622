// Keeps a set of toggles exclusive: at most one on, and, unless allowSwitchOff, exactly one
// (the first registered is switched on at start when none is; extra ones go off).
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class Toggle;

class ToggleGroup final : public Component {
    ENGINE_CLASS(ToggleGroup, Component)
public:
    bool allowSwitchOff = false;

    static void Reflect(Reflector<ToggleGroup>& r);

    // Toggles register while they are enabled, in the order they were enabled.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

    // Switches every other toggle off (telling their listeners when `notify`).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    // Whether a toggle other than `except` is on.
    bool AnyOtherToggleOn(const Toggle* except) const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // All off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    // Exactly one on unless switching off is allowed; at most one in any case.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
