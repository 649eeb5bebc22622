// A label bound to a string id: it shows the id's text in the current language (or in a
// language of its own) with that language's font and size, redraws on every language
// change, and keeps the variation it showed so the same wording can be spoken.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class LocalizedText : public engine::Component {
    ENGINE_CLASS(LocalizedText, engine::Component)
public:
    // The label on the same object, and its font size as designed.
    engine::Ref<engine::ui::Text> textComponent;
    int startSize = 0;

    bool isLocalized() const { return isLocalized_; }
    void SetIsLocalized(bool value);
    const std::string& text() const { return text_; }
    void SetText(const std::string& value);
    const std::string& language() const { return language_; }
    void SetLanguage(const std::string& value);
    int selectedVariationId() const { return selectedVariationId_; }
    void SetSelectedVariationId(int value);
    int actualVariationId() const { return actualVariationId_; }

    // Redraws text, font and size.
    void UpdateAll();

    static void Reflect(engine::Reflector<LocalizedText>& r);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool isLocalized_ = false;
    std::string text_;
    std::string language_;
    int selectedVariationId_ = -1;
    int actualVariationId_ = -1;
    engine::EventId languageListener_ = 0;
    bool warned_ = false;
};

}  // namespace game
