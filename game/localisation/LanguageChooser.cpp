/*
 * Links the chooser's widgets to Localization through object names. Turning a toggle on makes its
 * object's name the current language, and the change event then refreshes the label that follows
 * the choice. Awake finds the components that Start uses, and OnDestroy removes the listeners that
 * Start added.
 */
#include "game/localisation/LanguageChooser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/localisation/Localization.h"

namespace game {

ENGINE_REGISTER(UILanguageButton)
ENGINE_REGISTER(UICurrentLanguageText)
ENGINE_REGISTER(UILanguagesPanel)

void UILanguageButton::Reflect(engine::Reflector<UILanguageButton>&) {}

void UILanguageButton::Awake() {
    toggle = GetComponent<engine::ui::Toggle>();
    engine::ui::Toggle* t = toggle.get();
    if (!t) {
        engine::Log::Error("UILanguageButton on '" + gameObject()->path() +
                           "': no Toggle on the same object");
        return;
    }
    // Done before Start adds the listener, so showing the present choice does not count as a new
    // one.
    if (gameObject()->name == Localization::currentLanguage()) t->SetIsOn(true);
}

void UILanguageButton::Start() {
    // Each language's name is shown in that language, with its font.
    if (auto* label = GetComponentInChildren<LocalizedText>(true))
        label->SetLanguage(gameObject()->name);
    if (engine::ui::Toggle* t = toggle.get())
        toggleListener_ = t->onValueChanged.AddListener([this](bool on) {
            // Moving the choice from one toggle to another also reports the one going off, which
            // must not set a language.
            if (on) Localization::SetCurrentLanguage(gameObject()->name);
        });
}

void UILanguageButton::OnDestroy() {
    if (engine::ui::Toggle* t = toggle.get()) t->onValueChanged.RemoveListener(toggleListener_);
}

void UICurrentLanguageText::Reflect(engine::Reflector<UICurrentLanguageText>&) {}

void UICurrentLanguageText::Awake() {
    localizedText = GetComponent<LocalizedText>();
}

void UICurrentLanguageText::Start() {
    Refresh();
    // The lambda holds this, so OnDestroy has to remove it by its id, or a later change would call
    // a destroyed component.
    languageListener_ = Localization::OnLanguageChange().Add([this] { Refresh(); });
}

void UICurrentLanguageText::OnDestroy() {
    Localization::OnLanguageChange().Remove(languageListener_);
}

void UICurrentLanguageText::Refresh() {
    if (LocalizedText* t = localizedText.get()) t->SetLanguage(Localization::currentLanguage());
}

void UILanguagesPanel::Reflect(engine::Reflector<UILanguagesPanel>& r) {
    r.Method("Close", &UILanguagesPanel::Close);
}

void UILanguagesPanel::Close() {
    gameObject()->SetActive(false);
}

}  // namespace game
