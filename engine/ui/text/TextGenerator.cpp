/*
 * Chooses a font size, lays the text out at that size and paints the resulting runs into a bitmap
 * just large enough for the lines. Layout works in screen pixels, so canvas sizes are multiplied
 * by pixelScale on the way in and results divided by it on the way out. Size selection, drawing
 * and the preferred-size queries share the same Layout call, which keeps measured and drawn text
 * in agreement. The functions keep no state between calls.
 */
#include "engine/ui/text/TextGenerator.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// Clamping first keeps the rounded result within a byte; 0.5 gives 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Straight-alpha "over" of one coverage pixel in colour c onto dst.
void Blend(uint8_t* dst, uint8_t coverage, const uint8_t c[4]) {
    // Coverage scaled by the colour's alpha, rounded to nearest. A result of 0 would change
    // nothing, and leaving early also keeps oa below from being zero.
    unsigned sa = (coverage * c[3] + 127) / 255;
    if (sa == 0) return;
    unsigned da = dst[3];
    // An empty destination has no colour worth mixing, and an opaque source hides whatever was
    // there, so both cases are a plain copy.
    if (da == 0 || sa == 255) {
        dst[0] = c[0];
        dst[1] = c[1];
        dst[2] = c[2];
        dst[3] = static_cast<uint8_t>(sa);
        return;
    }
    unsigned keep = da * (255 - sa) / 255;  // what of dst shows through, in 0..255
    unsigned oa = sa + keep;
    // Straight alpha needs the weighted sum divided by the combined alpha. White at sa 128 over
    // opaque black gives keep 127, oa 255 and a channel of 128.
    for (int k = 0; k < 3; ++k) dst[k] = static_cast<uint8_t>((c[k] * sa + dst[k] * keep) / oa);
    dst[3] = static_cast<uint8_t>(oa);
}

}  // namespace

// Depends on the enum listing three columns per row, top row first. MiddleRight is 5, so 5 % 3 = 2
// gives 1 across and 5 / 3 = 1 gives 0.5 down.
Vec2 AnchorFractions(TextAnchor a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

const Font& TextSettings::ResolvedFont() const {
    return font ? *font : *Font::Default();
}

namespace TextGenerator {

// Never below one pixel, however small the scale: 14 at 1.5 gives 21, while 10 at 0.01 rounds to 0
// and becomes 1.
int PixelSize(int fontSize, float pixelScale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelScale)));
}

TextLayout Layout(const StyledText& text, const TextSettings& s, int fontSize, float wrapWidth) {
    float wrapPx = s.wrap && wrapWidth > 0 ? wrapWidth * s.pixelScale : 0;
    return TextLayout::Build(text, s.ResolvedFont(), PixelSize(fontSize, s.pixelScale),
                             s.lineSpacing, wrapPx);
}

// Tries the largest size first, then searches the rest by halving. With a range of 10 to 40 where
// 27 is the largest that fits, it lays out at 40, 24, 32, 28, 26 and 27.
int ChooseSize(const StyledText& text, const TextSettings& s, Vec2 rectSize) {
    if (!s.bestFit) return s.fontSize;
    // A minimum above the maximum is lowered to it, and neither end goes below 1.
    int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(1, s.maxSize);
    float w = rectSize.x * s.pixelScale + kFitSlack, h = rectSize.y * s.pixelScale + kFitSlack;
    auto fits = [&](int size) {
        TextLayout l = Layout(text, s, size, rectSize.x);
        // A size that forces a word to be split counts as too large, even if the block would fit
        // the rect.
        return !l.brokeWords && static_cast<float>(l.width) <= w &&
               static_cast<float>(l.height) <= h;
    };
    // Larger text never takes less room, so the sizes that fit are the ones up to some size.
    if (fits(hi)) return hi;
    // The smallest size is the answer when nothing fits, so the text may then overflow the rect.
    int best = lo;
    int a = lo, b = hi - 1;
    while (a <= b) {
        int mid = a + (b - a) / 2;
        if (fits(mid)) {
            best = mid;
            a = mid + 1;
        } else {
            b = mid - 1;
        }
    }
    return best;
}

TextBitmap Generate(std::string_view text, Color color, const TextSettings& s, Vec2 rectSize) {
    return Generate(ParseRichText(text, s.richText), color, s, rectSize);
}

TextBitmap Generate(const StyledText& text, Color color, const TextSettings& s, Vec2 rectSize) {
    TextBitmap out;
    out.fontSize = ChooseSize(text, s, rectSize);
    TextLayout layout = Layout(text, s, out.fontSize, rectSize.x);
    out.missingGlyphs = layout.missingGlyphs;
    out.lineCount = static_cast<int>(layout.lines.size());
    out.colorsBaked = text.hasColorTags();
    // Nothing visible to draw, as with empty text or only spaces. The size and counts set above
    // are still returned, with an empty image.
    if (layout.width <= 0 || layout.height <= 0) return out;

    const float scale = s.pixelScale;
    const Vec2 f = AnchorFractions(s.alignment);
    const float rectW = rectSize.x * scale, rectH = rectSize.y * scale;
    // Each line is aligned in the rect on its own; the bitmap spans the lines only.
    std::vector<int> lineX(layout.lines.size());
    int left = 0, right = 0;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // Negative when the line is wider than the rect, so a centred line overflows equally on
        // both sides, give or take rounding.
        lineX[i] = static_cast<int>(std::lround((rectW - static_cast<float>(line.width)) * f.x));
        // The first line seeds both edges; starting from 0 would stretch the bitmap to the rect's
        // left edge.
        left = i == 0 ? lineX[i] : std::min(left, lineX[i]);
        right = i == 0 ? lineX[i] + line.width : std::max(right, lineX[i] + line.width);
    }
    int width = right - left, height = layout.height;
    if (width <= 0) return out;
    int top = static_cast<int>(std::lround((rectH - static_cast<float>(height)) * f.y));
    // Layout measures down from the top, the rect up from the bottom. In a rect 100 pixels high, a
    // block 20 high placed at top 10 starts 70 from the bottom.
    out.rect = {static_cast<float>(left) / scale,
                (rectH - static_cast<float>(top) - static_cast<float>(height)) / scale,
                static_cast<float>(width) / scale, static_cast<float>(height) / scale};

    out.image = engine::Image(width, height, {0, 0, 0, 0});
    uint8_t* pixels = out.image.data();
    const Font& font = s.ResolvedFont();
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        for (uint32_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
            const TextRun& run = layout.runs[r];
            // Without tags the bitmap is white and the label's colour tints it when drawn,
            // so a colour change costs no new bitmap. With tags the colours are baked in.
            Color c = out.colorsBaked ? text.ColorAt(run.first, Color(color.r, color.g, color.b, 1))
                                      : Color::White();
            // For baked colours the label's alpha was replaced by 1 above, because it is applied
            // when the bitmap is drawn; a tag's own alpha is kept.
            const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            if (rgba[3] == 0) continue;
            // Uses the pixel size, text and script the layout measured this run with, so the
            // glyphs match the width reserved for them.
            RunCoverage cov = font.chain()[static_cast<size_t>(run.face)]->Render(
                layout.pixelSize, RunUtf8(text, run), unicode::ScriptTag(run.script));
            int x0 = lineX[li] - left + run.x;
            // The coverage's ascent is the distance from its top row to the baseline: baseline 20
            // and ascent 14 put its first row at 6.
            int y0 = line.baseline() - cov.ascent;
            // Glyphs can reach outside the line's box, so rows and columns are clipped to the
            // bitmap. With y0 at -3, drawing starts at coverage row 3.
            for (int y = std::max(0, -y0); y < cov.height && y0 + y < height; ++y) {
                const uint8_t* src =
                    cov.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(cov.width);
                uint8_t* dst =
                    pixels + (static_cast<size_t>(y0 + y) * static_cast<size_t>(width)) * 4;
                for (int x = std::max(0, -x0); x < cov.width && x0 + x < width; ++x)
                    if (src[x]) Blend(dst + static_cast<size_t>(x0 + x) * 4, src[x], rgba);
            }
        }
    }
    return out;
}

// A wrap width of 0 turns wrapping off whatever s.wrap says. Best fit is ignored too: the size is
// always s.fontSize.
float PreferredWidth(std::string_view text, const TextSettings& s) {
    TextLayout l = Layout(ParseRichText(text, s.richText), s, s.fontSize, 0);
    return static_cast<float>(l.width) / s.pixelScale;
}

// At a pixelScale of 2, a width of 50 wraps at 100 pixels, and a block 60 pixels high is reported
// as 30.
float PreferredHeight(std::string_view text, const TextSettings& s, float width) {
    TextLayout l = Layout(ParseRichText(text, s.richText), s, s.fontSize, width);
    return static_cast<float>(l.height) / s.pixelScale;
}

}  // namespace TextGenerator
}  // namespace engine::ui
