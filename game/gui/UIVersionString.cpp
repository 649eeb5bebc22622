/*
 * Composes the version label's text from the application version and a text resource named
 * "commit", and writes it once, at Awake, if the object has a Text.
 */
#include "game/gui/UIVersionString.h"

#include <exception>
#include "engine/data/FieldTraits.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER(UIVersionString)

void UIVersionString::Reflect(engine::Reflector<UIVersionString>&) {}

std::string UIVersionString::VersionText() {
    std::string commit;
    try {
        commit = engine::Resources::TryLoadText("commit").value_or("0");
    } catch (const std::exception&) {
        // A failed read counts as a missing text, so the label still shows the version.
        commit = "0";
    }
    // The build writes the revision with a line feed after it.
    while (!commit.empty() && (commit.back() == '\n' || commit.back() == '\r')) commit.pop_back();
    // A text shorter than the limit is kept whole, so "0" stays "0"; a present but empty text
    // leaves nothing after the slash.
    return engine::Platform::applicationVersion() + " / " + commit.substr(0, kCommitLength);
}

void UIVersionString::Awake() {
    if (auto* label = GetComponent<engine::ui::Text>()) label->text = VersionText();
}

}  // namespace game
