#include "game/dialogue/SpeechBubble.h"

#include "engine/data/FieldTraits.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextGenerator.h"

namespace game {

ENGINE_REGISTER(SpeechBubble)

void SpeechBubble::Reflect(engine::Reflector<SpeechBubble>& r) {
    r.Field("label", &SpeechBubble::label)
        .Field("maxTextWidth", &SpeechBubble::maxTextWidth, engine::FieldRange::AtLeast(1))
        .Field("oneLineShare", &SpeechBubble::oneLineShare, engine::FieldRange::Between(0, 1));
}

float SpeechBubble::EvenWidth(const std::string& text, engine::ui::TextSettings settings,
                              float maxWidth) {
    using engine::ui::TextGenerator::PreferredHeight;
    if (settings.bestFit) settings.fontSize = settings.maxSize;
    settings.bestFit = false;
    const float full = PreferredHeight(text, settings, maxWidth);
    float width = engine::ui::TextGenerator::PreferredWidth(text, settings);
    if (width <= maxWidth) return maxWidth;
    const float oneLine = PreferredHeight(text, settings, 0);
    const int lines = oneLine > 0 ? static_cast<int>(full / oneLine + 0.5f) : 1;
    // From an even share of the one-line width up, until no extra line is needed.
    width /= static_cast<float>(std::max(lines, 1));
    while (width < maxWidth && PreferredHeight(text, settings, width) > full + 0.5f) width *= 1.04f;
    return std::min(width + 2, maxWidth);
}

void SpeechBubble::LateUpdate() {
    engine::ui::Text* text = label.get();
    if (!text) return;
    if (text->text == laidOut_ && text->fontSize == laidOutSize_) return;
    laidOut_ = text->text;
    laidOutSize_ = text->fontSize;
    auto* own = GetComponent<engine::ui::RectTransform>();
    auto* rect = text->GetComponent<engine::ui::RectTransform>();
    if (!own || !rect) return;
    engine::ui::TextSettings settings = text->settings();
    if (oneLineShare > 0) {
        settings.fontSize = settings.bestFit ? settings.maxSize : settings.fontSize;
        settings.bestFit = false;
        const float oneLine = engine::ui::TextGenerator::PreferredWidth(text->text, settings);
        // At the largest size the line is oneLine wide; best fit shrinks it to the width.
        const bool fitsOnOneLine = oneLine * oneLineShare <= maxTextWidth;
        text->wrap = !fitsOnOneLine;
        settings = text->settings();
    }
    const float width = text->text.empty() || !text->wrap
                            ? maxTextWidth
                            : EvenWidth(text->text, settings, maxTextWidth);
    // The label is stretched over the bubble: its width is the bubble's less the margins.
    rect->sizeDelta.x = width - own->size().x;
}

}  // namespace game
