// Turns a label's text and settings into what is drawn: the font size (best fit), the
// laid-out lines, and an RGBA bitmap (straight alpha) placed in the label's rectangle. Also
// measures text for layout groups and fitters. Sizes are in canvas units; `pixelScale`
// says how many screen pixels one canvas unit covers, so text is rasterised crisp.
#pragma once
#include <string_view>
#include "engine/core/Rect.h"
#include "engine/render/Image.h"
#include "engine/ui/text/TextLayout.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// 0, 0.5 or 1 from the left, and from the top.
Vec2 AnchorFractions(TextAnchor a);

struct TextSettings {
    FontRef font;  // null: Font::Default()
    int fontSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // false: lines break only at line feeds and may run past the rect
    bool richText = true;
    bool bestFit = false;  // the largest size in [minSize, maxSize] that fits the rect
    int minSize = 10;
    int maxSize = 40;
    float pixelScale = 1;

    const Font& ResolvedFont() const;
    bool operator==(const TextSettings&) const = default;
};

struct TextBitmap {
    engine::Image image;  // empty when nothing shows (the pixel buffer, not the widget)
    // Where the bitmap goes: canvas units from the lower-left corner of the label's rect.
    Rect rect;
    int fontSize = 0;  // the size used (best fit's choice)
    // True when the bitmap carries the colours (rich-text colour tags): draw it untinted
    // but for the label's alpha. Otherwise it is white, to be tinted by the label's colour.
    bool colorsBaked = false;
    int missingGlyphs = 0;
    int lineCount = 0;
};

namespace TextGenerator {

// The pixel size a canvas size is rasterised at.
int PixelSize(int fontSize, float pixelScale);
// The size best fit chooses for a rect, or settings.fontSize without best fit.
int ChooseSize(const StyledText& text, const TextSettings& settings, Vec2 rectSize);
// Lays out at a canvas size inside a rect of rectSize (wrapping at its width when set).
TextLayout Layout(const StyledText& text, const TextSettings& settings, int fontSize,
                  float wrapWidth);
// Everything at once: choose the size, lay out, rasterise. `color` is the label's colour.
TextBitmap Generate(std::string_view text, Color color, const TextSettings& settings,
                    Vec2 rectSize);
TextBitmap Generate(const StyledText& text, Color color, const TextSettings& settings,
                    Vec2 rectSize);

// The width the text needs on one line per paragraph, in canvas units (at fontSize).
float PreferredWidth(std::string_view text, const TextSettings& settings);
// The height the text needs when wrapped at `width` (0 or less, or no wrapping: unwrapped).
float PreferredHeight(std::string_view text, const TextSettings& settings, float width);

}  // namespace TextGenerator

}  // namespace engine::ui
