/*
 * Turns a string id, or plain text, into what a label displays. The setters store their value and
 * call UpdateAll, which recomputes font, text and size together, and the language event leads to
 * the same method. Awake has to come first, because UpdateAll needs the label and the designed
 * size it stores.
 */
#include "game/localisation/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"
#include "game/localisation/FontManager.h"
#include "game/localisation/Localization.h"

namespace game {

ENGINE_REGISTER(LocalizedText)

void LocalizedText::Reflect(engine::Reflector<LocalizedText>& r) {
    r.Field("_isLocalized", &LocalizedText::isLocalized_)
        .Field("_text", &LocalizedText::text_)
        .Field("_language", &LocalizedText::language_)
        .Field("_selectedVariationId", &LocalizedText::selectedVariationId_)
        .Field("_actualVariationId", &LocalizedText::actualVariationId_)
        .Method("UpdateAll", &LocalizedText::UpdateAll);
}

void LocalizedText::Awake() {
    textComponent = GetComponent<engine::ui::Text>();
    engine::ui::Text* label = textComponent.get();
    if (!label) return;
    // For plain text the label's own wording is the source; a localized component keeps the id
    // from its data in text_.
    if (!isLocalized_) text_ = label->text;
    // Scaling starts from this stored size, never from the label's current one, or each redraw
    // would compound: 20 at scale 1.5 would become 30, then 45.
    startSize = label->fontSize;
}

void LocalizedText::Start() {
    UpdateAll();
    languageListener_ = Localization::OnLanguageChange().Add([this] { UpdateAll(); });
}

void LocalizedText::OnDestroy() {
    Localization::OnLanguageChange().Remove(languageListener_);
}

void LocalizedText::SetIsLocalized(bool value) {
    isLocalized_ = value;
    UpdateAll();
}

void LocalizedText::SetText(const std::string& value) {
    if (value == text_) return;
    text_ = value;
    // The old variation belonged to the previous id; -1 remains unless UpdateAll stores a new one,
    // which it does only for localized text.
    actualVariationId_ = -1;
    UpdateAll();
}

void LocalizedText::SetLanguage(const std::string& value) {
    if (value == language_) return;
    language_ = value;
    actualVariationId_ = -1;
    UpdateAll();
}

void LocalizedText::SetSelectedVariationId(int value) {
    // Unlike SetText, this redraws even when the value is unchanged.
    selectedVariationId_ = value;
    UpdateAll();
}

void LocalizedText::UpdateAll() {
    engine::ui::Text* label = textComponent.get();
    if (!label) {
        // UpdateAll runs again on every language change, so the flag limits the error to one per
        // component.
        if (!warned_)
            engine::Log::Error("LocalizedText on '" + gameObject()->path() +
                               "': no Text on the same object");
        warned_ = true;
        return;
    }
    engine::ui::FontRef font;
    std::string shown;
    int size = startSize;
    // A language set on the component wins without a check that the id exists in it; otherwise the
    // lookup picks one.
    if (isLocalized_) {
        std::optional<std::string> lang =
            !language_.empty()
                ? std::optional<std::string>(language_)
                : Localization::GetActualItemLanguage(text_, Localization::currentLanguage());
        // An id missing everywhere shows its fallback text in the default font.
        font = lang ? FontFor(*lang) : DefaultFont();
        // A copy goes into Get, so selectedVariationId_ keeps the request while the copy's value
        // afterwards is recorded as the one shown.
        int variation = selectedVariationId_;
        shown = Localization::Get(text_, lang.value_or(Localization::defaultLanguage), variation);
        actualVariationId_ = variation;
        if (lang)
            size = engine::Mathf::RoundToInt(FontScaleFor(*lang) * static_cast<float>(startSize));
    } else {
        font = DefaultFont();
        shown = text_;
    }
    label->font = font;
    label->text = shown;
    label->fontSize = size;
    // The upper limit follows the scaled size too, so best fit works within the language's size.
    if (label->bestFit) label->maxSize = size;
}

}  // namespace game
