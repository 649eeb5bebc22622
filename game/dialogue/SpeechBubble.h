// Keeps the lines of a speech bubble (or an answer card) even: a text that needs more than
// one line is wrapped at the narrowest width that still takes no more lines than the full
// width would, so "Lovely morning, / isn't it?" reads as two halves instead of a long
// line and a word left over. The drawing keeps its size; only the label's width changes.
// An answer card can prefer one line, shrunk a little, to two.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class SpeechBubble : public engine::Component {
    ENGINE_CLASS(SpeechBubble, engine::Component)
public:
    // Designer-set: the label, stretched over the bubble; its widest text, in canvas units.
    engine::Ref<engine::ui::Text> label;
    float maxTextWidth = 360;
    // One line (no wrapping) while best fit can keep at least this share of the largest
    // size on it; 0: always wrap.
    float oneLineShare = 0;

    static void Reflect(engine::Reflector<SpeechBubble>& r);
    void LateUpdate() override;
    // The width `text` is wrapped at under `settings` (its largest size when it fits best).
    static float EvenWidth(const std::string& text, engine::ui::TextSettings settings,
                           float maxWidth);

private:
    std::string laidOut_;
    int laidOutSize_ = -1;
};

}  // namespace game
