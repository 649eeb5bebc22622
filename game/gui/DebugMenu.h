// The hidden panel of the level menu for testing and for exhibitions: a toggle per level sets
// the stored progress (lowering it too), and two toggles switch exhibition mode. Toggles are
// found below the two group objects; their names are their values ("0", "1", …; "True",
// "False").
#pragma once
#include <optional>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game {

class DebugMenu : public engine::Component {
    ENGINE_CLASS(DebugMenu, engine::Component)
public:
    engine::Ref<engine::ui::ToggleGroup> progressGroup;
    engine::Ref<engine::ui::ToggleGroup> exhibitionModeGroup;

    // Bound to each toggle's value change, with the toggle as the argument.
    void OnProgressToggle(engine::ui::Toggle* toggle);
    void OnExhibitionModeToggle(engine::ui::Toggle* toggle);

    static void Reflect(engine::Reflector<DebugMenu>& r);
    // Shows the stored values, without telling the toggles' listeners: each time the panel
    // opens, so a progress reached since the last look is what it shows.
    void OnEnable() override;

    // A level's toggle name as a number; none (after an error naming the toggle) otherwise.
    static std::optional<int> LevelOf(const engine::ui::Toggle& toggle);
    // "True" or "False" as a bool; none (after an error naming the toggle) otherwise.
    static std::optional<bool> SwitchOf(const engine::ui::Toggle& toggle);
};

}  // namespace game
