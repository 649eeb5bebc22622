/*
 * Links two groups of toggles to the stored level progress and the exhibition switch, using each
 * toggle's object name as its value. OnEnable carries the stored values to the toggles; the two
 * handlers carry a toggle's value back to the store. Both directions read names through LevelOf
 * and SwitchOf, so a badly named toggle is reported and never stored.
 */
#include "game/gui/DebugMenu.h"

#include <algorithm>
#include <charconv>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/core/GameScene.h"
#include "game/core/Progress.h"
#include "game/gui/ExhibitionMode.h"

namespace game {

ENGINE_REGISTER(DebugMenu)

using engine::ui::Toggle;

void DebugMenu::Reflect(engine::Reflector<DebugMenu>& r) {
    r.Field("progressGroup", &DebugMenu::progressGroup)
        .Field("exhibitionModeGroup", &DebugMenu::exhibitionModeGroup)
        .Method("OnProgressToggle", &DebugMenu::OnProgressToggle)
        .Method("OnExhibitionModeToggle", &DebugMenu::OnExhibitionModeToggle);
}

std::optional<int> DebugMenu::LevelOf(const Toggle& toggle) {
    const std::string& name = toggle.gameObject()->name;
    int level = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), level);
    // The whole name must be the number: "3a" stops before its end, "-1" parses but is negative,
    // and a number too large for int sets the error.
    if (name.empty() || error != std::errc{} || end != name.data() + name.size() || level < 0) {
        engine::Log::Error("DebugMenu: the progress toggle '" + toggle.gameObject()->path() +
                           "' is not named with a level number");
        return std::nullopt;
    }
    return level;
}

std::optional<bool> DebugMenu::SwitchOf(const Toggle& toggle) {
    const std::string& name = toggle.gameObject()->name;
    if (name == "True") return true;
    if (name == "False") return false;
    engine::Log::Error("DebugMenu: the exhibition toggle '" + toggle.gameObject()->path() +
                       "' is named neither \"True\" nor \"False\"");
    return std::nullopt;
}

void DebugMenu::OnEnable() {
    // A missing group yields an empty list, so after the error below the other group is still
    // filled in.
    auto togglesOf = [](engine::ui::ToggleGroup* group) {
        return group ? group->GetComponentsInChildren<Toggle>(true) : std::vector<Toggle*>{};
    };
    if (!progressGroup || !exhibitionModeGroup)
        engine::Log::Error(DebugName() + " needs progressGroup and exhibitionModeGroup");
    int progress = Progress::levelProgress();
    // A stored progress no toggle names leaves them all off rather than showing a wrong one.
    for (Toggle* t : togglesOf(progressGroup.get())) {
        std::optional<int> level = LevelOf(*t);
        // Setting it with notice would run OnProgressToggle and write to the store merely because
        // the panel was opened.
        t->SetIsOnWithoutNotify(level && *level == progress);
    }
    bool mode = ExhibitionMode::modeEnabled();
    for (Toggle* t : togglesOf(exhibitionModeGroup.get())) {
        std::optional<bool> value = SwitchOf(*t);
        t->SetIsOnWithoutNotify(value && *value == mode);
    }
}

void DebugMenu::OnProgressToggle(Toggle* toggle) {
    // A toggle going off reports a change as well. Only the one switched on may store its value,
    // or moving from 2 to 4 could leave 2 behind.
    if (!toggle || !toggle->isOn()) return;
    std::optional<int> level = LevelOf(*toggle);
    if (!level) return;
    // A toggle past the story's last level stores the last one: the level menu and the start
    // screen then see a progress this story has.
    if (GameScene* story = GameScene::instance()) {
        // With 7 scenes the last level is 6, so a toggle named "9" stores 6. An empty list gives
        // -1, and then the level is stored as it is.
        int last = static_cast<int>(story->loadableScenes.size()) - 1;
        if (last >= 0 && *level > last) {
            engine::Log::Warning("DebugMenu: the story has no level " + std::to_string(*level) +
                                 "; the progress is set to its last, " + std::to_string(last));
            level = last;
        }
    }
    Progress::SetLevelProgress(*level);
}

void DebugMenu::OnExhibitionModeToggle(Toggle* toggle) {
    if (!toggle || !toggle->isOn()) return;
    // An unreadable name leaves the mode as it was.
    if (std::optional<bool> value = SwitchOf(*toggle)) ExhibitionMode::SetModeEnabled(*value);
}

}  // namespace game
