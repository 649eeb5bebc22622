// Where the lines of a label break and which font and script draw each piece of them, at
// one pixel size: the shaping and measuring half of text, shared by drawing, measuring
// and best fit. Pixels throughout, y down from the top of the text block.
#pragma once
#include <cstdint>
#include <vector>
#include "engine/ui/text/Font.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/text/Unicode.h"

namespace engine::ui {

// Room for rounding: a line or a box that measures this many pixels over its width still fits.
inline constexpr float kFitSlack = 0.5f;

// A piece of one line that one face shapes in one go: same face, script and colour.
struct TextRun {
    uint32_t first = 0, end = 0;  // characters [first, end) of the styled text
    int face = 0;                 // index in the font's chain
    unicode::Script script = unicode::Script::Common;
    uint16_t color = 0;  // as StyledText::colorOf
    int x = 0;           // from the line's left edge
    int width = 0;       // shaped advance
};

struct TextLine {
    uint32_t first = 0, end = 0;  // characters shown; spaces where it broke are left out
    uint32_t firstRun = 0, runCount = 0;
    int width = 0;
    int top = 0;  // from the top of the block
    int ascent = 0, descent = 0;
    int baseline() const { return top + ascent; }
};

struct TextLayout {
    int pixelSize = 0;
    int width = 0, height = 0;  // of the whole block
    std::vector<TextLine> lines;
    std::vector<TextRun> runs;
    // Some word was wider than the wrapping width and had to be split between characters.
    bool brokeWords = false;
    // Characters that no face of the font's chain has (drawn as the main face's box).
    int missingGlyphs = 0;

    // Lays `text` out with `font` at `pixelSize`, wrapping at `wrapWidth` pixels (0 or less:
    // lines break only at line feeds). `lineSpacing` scales the distance between lines.
    static TextLayout Build(const StyledText& text, const Font& font, int pixelSize,
                            float lineSpacing, float wrapWidth);
};

// The text of a run as the shaper gets it (tabs become spaces).
std::string RunUtf8(const StyledText& text, const TextRun& run);

}  // namespace engine::ui
