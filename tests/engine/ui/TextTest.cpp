// Text: the font fallback chain, wrapping (at spaces, and between CJK characters), colour
// tags, best fit, alignment and measuring.
#include <gtest/gtest.h>
#include <algorithm>
#include "engine/core/Error.h"
#include "engine/ui/text/TextGenerator.h"
#include "engine/ui/text/Unicode.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The two literals join into one string with no space and no line feed in it, so a break in it can
// come only from the rule for CJK characters.
const char* kJapanese =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
    "、ニャーニャー泣いていた事だけは記憶している。";
// Single spaces, no tags and no line feeds: lines joined again with one space each must give back
// exactly this text.
const char* kEnglish = "The quick brown fox jumps over the lazy dog and keeps on running far away";

class TextTest : public ::testing::Test {
protected:
    TextTest() { testsupport::UseBuildData(); }
    FontRef font = Font::Default();

    // Parses with colour tags on. A wrap of 0 means no width limit, so only line feeds end a line.
    TextLayout Lay(const std::string& text, int px, float wrap, float spacing = 1) {
        return TextLayout::Build(ParseRichText(text, true), *font, px, spacing, wrap);
    }
    // A line holds no text of its own, only a range of indices into the parsed characters; `end`
    // is one past the last.
    static std::u32string LineText(const StyledText& t, const TextLine& l) {
        return t.chars.substr(l.first, l.end - l.first);
    }
};

TEST_F(TextTest, JapaneseComesFromTheFallbackWithNoGlyphMissing) {
    ASSERT_GE(font->chain().size(), 2u);
    std::u32string chars = unicode::DecodeUtf8(kJapanese);
    // The main face cannot show it: what shows it is the chain.
    EXPECT_FALSE(font->mainFace().HasGlyph(U'猫'));
    // Asks each character separately, so a gap in the chain is reported by its code point and not
    // just as a count.
    for (char32_t c : chars) {
        bool provided = std::any_of(font->chain().begin(), font->chain().end(),
                                    [c](const auto& face) { return face->HasGlyph(c); });
        EXPECT_TRUE(provided) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    TextLayout l = Lay(kJapanese, 24, 300);
    EXPECT_EQ(l.missingGlyphs, 0);
    // A run's face is an index, with 0 standing for the main face.
    for (const TextRun& run : l.runs) EXPECT_NE(run.face, 0);  // all of it from the fallback

    TextBitmap b = TextGenerator::Generate(kJapanese, Color::White(), TextSettings{}, {300, 400});
    EXPECT_EQ(b.missingGlyphs, 0);
    ASSERT_FALSE(b.image.empty());
    // A layout without missing glyphs could still paint nothing, so pixels more than half opaque
    // are counted in the finished bitmap.
    int ink = 0;
    for (int y = 0; y < b.image.height(); ++y)
        for (int x = 0; x < b.image.width(); ++x) ink += b.image.Pixel(x, y).a > 128;
    EXPECT_GT(ink, 500);

    // Mixed text switches faces per run; a character no face has is counted.
    TextLayout mixed = Lay("Cat 猫 \U0010FFFD", 24, 0);
    // U+10FFFD is a private-use code point, so ordinary fonts have no glyph for it.
    EXPECT_EQ(mixed.missingGlyphs, 1);
    // At least three, as the Latin letters, the kanji and the unknown character follow one
    // another. Which face takes the spaces is left open.
    EXPECT_GE(mixed.runs.size(), 3u);
}

TEST_F(TextTest, MissingOrBrokenFontFilesAreNamed) {
    testsupport::TempDir dir;
    auto notAFont = dir.Write("fonts/notes.ttf", "these are notes, not a font");
    // FAIL() leaves the test when nothing is thrown. An exception of another type passes this
    // catch and fails the test as well.
    try {
        Font::Load("fonts/nowhere.ttf");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("fonts/nowhere.ttf"), std::string::npos) << e.what();
    }
    try {
        // This file exists, so the error has to come from reading its contents, and it must still
        // say which file was meant.
        Font::Load(notAFont.string());
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("notes.ttf"), std::string::npos) << e.what();
    }
}

TEST_F(TextTest, WrapsGreedilyAtSpaces) {
    StyledText text = ParseRichText(kEnglish, false);
    for (float width : {90.0f, 160.0f, 230.0f, 400.0f}) {
        SCOPED_TRACE(width);
        TextLayout l = TextLayout::Build(text, *font, 20, 1, width);
        // With a single line, the checks of where lines break would pass without testing anything.
        ASSERT_GT(l.lines.size(), 1u);
        // Even the narrowest width, 90, holds the longest word at this size, so no word may be
        // cut.
        EXPECT_FALSE(l.brokeWords);
        std::u32string joined;
        for (size_t i = 0; i < l.lines.size(); ++i) {
            const TextLine& line = l.lines[i];
            EXPECT_LE(line.width, width + 0.5f);
            // Lines start at words and end at words; the spaces between are dropped.
            if (i > 0) {
                EXPECT_EQ(text.chars[line.first - 1], U' ');
            }
            EXPECT_NE(text.chars[line.end - 1], U' ');
            joined += (i ? U" " : U"") + LineText(text, line);
            // Greedy: the next line's first word would not have fitted on this one.
            if (i + 1 < l.lines.size()) {
                const TextLine& next = l.lines[i + 1];
                // For the last word `find` gives npos. The length computed from it is still huge,
                // and substr stops at the end of the text.
                size_t wordEnd = text.chars.find(U' ', next.first);
                std::u32string longer = LineText(text, line) + U" " +
                                        text.chars.substr(next.first, wordEnd - next.first);
                // Measures this line plus the next word with wrapping off. The parser takes UTF-8,
                // so the characters are encoded again first.
                TextLayout one = TextLayout::Build(
                    ParseRichText(unicode::EncodeUtf8(longer), false), *font, 20, 1, 0);
                EXPECT_GT(one.width, width);
            }
        }
        EXPECT_EQ(joined, text.chars);
    }
}

TEST_F(TextTest, JapaneseBreaksBetweenCharactersButNeverBeforeAClosingMark) {
    StyledText text = ParseRichText(kJapanese, false);
    const std::u32string closing = U"。、」";
    // Small steps, from 100 to 394, shift the break points through the text, so that the closing
    // marks meet the line end in many different ways.
    for (float width = 100; width <= 400; width += 7) {
        SCOPED_TRACE(width);
        TextLayout l = TextLayout::Build(text, *font, 20, 1, width);
        ASSERT_GT(l.lines.size(), 1u);
        std::u32string joined;
        for (const TextLine& line : l.lines) {
            EXPECT_LE(line.width, width + 0.5f);
            // Only the start of a line is forbidden to these marks; one may well end a line.
            EXPECT_EQ(closing.find(text.chars[line.first]), std::u32string::npos);
            // No separator here, unlike with the English text: a break between characters drops
            // nothing.
            joined += LineText(text, line);
        }
        EXPECT_EQ(joined, text.chars);  // nothing lost, nothing added
    }
}

TEST_F(TextTest, AWordWiderThanTheLineIsSplitBetweenCharacters) {
    StyledText text = ParseRichText("Supercalifragilistic", false);
    TextLayout l = TextLayout::Build(text, *font, 20, 1, 60);
    // Best fit relies on this flag to reject a size at which a word had to be cut.
    EXPECT_TRUE(l.brokeWords);
    ASSERT_GT(l.lines.size(), 2u);
    std::u32string joined;
    for (const TextLine& line : l.lines) {
        EXPECT_LE(line.width, 60.5f);
        joined += LineText(text, line);
    }
    // The pieces add up to the word itself: no hyphen is put in at a split.
    EXPECT_EQ(joined, text.chars);
}

TEST_F(TextTest, LineFeedsMakeLinesAndLineSpacingSpreadsThem) {
    TextLayout single = Lay("one\ntwo\n\nfour", 20, 0, 1);
    TextLayout doubled = Lay("one\ntwo\n\nfour", 20, 0, 2);
    ASSERT_EQ(single.lines.size(), 4u);
    // The two line feeds in a row leave an empty line at index 2, which has no width but still
    // counts as a line.
    EXPECT_EQ(single.lines[2].width, 0);
    int skip = font->mainFace().Metrics(20).lineSkip;
    // Four lines have three gaps, and spacing 2 adds one line skip to each. The tolerance allows a
    // pixel of rounding per gap.
    EXPECT_NEAR(doubled.height - single.height, 3 * skip, 3);
    // Empty text has no height at all, not that of one blank line.
    EXPECT_EQ(Lay("", 20, 0).height, 0);
}

TEST_F(TextTest, ColourTagsAreParsedAndAnythingElseIsShownAsWritten) {
    // Per visible character: '.' the label's colour, r red, g green, b blue, t clear white.
    struct Case {
        const char* text;
        bool rich;
        std::u32string shown;
        const char* colours;
    };
    // Tags nest: in the fourth case `</color>` after b returns to red, not to the label's colour,
    // giving "rgr.". An unclosed tag lasts to the end. A malformed one such as #12 stays visible
    // together with its closing tag, 20 characters in all.
    const Case cases[] = {
        {"plain", true, U"plain", "....."},
        {"<color=#ff0000>ab</color>c", true, U"abc", "rr."},
        {"<color=#ffffff00>..</color>", true, U"..", "tt"},
        {"<color=red>a<color=#00ff00ff>b</color>c</color>d", true, U"abcd", "rgr."},
        {"<color=blue>z", true, U"z", "b"},
        {"<color=#12>x</color>", true, U"<color=#12>x</color>", "...................."},
        {"<b>x</b>", true, U"<b>x</b>", "........"},
        {"<color=red>x</color>", false, U"<color=red>x</color>", "...................."},
    };
    // A grey that no case asks for, so '.' can only mean that no tag applied.
    const Color label{0.5f, 0.5f, 0.5f, 1};
    auto code = [&](Color c) {
        if (c == label) return '.';
        if (c == Color(1, 0, 0, 1)) return 'r';
        if (c == Color(0, 128.0f / 255.0f, 0, 1) || c == Color(0, 1, 0, 1)) return 'g';
        if (c == Color(0, 0, 1, 1)) return 'b';
        if (c == Color(1, 1, 1, 0)) return 't';
        // An unexpected colour becomes a '?' in the compared string, which shows at which
        // character it went wrong.
        return '?';
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StyledText t = ParseRichText(c.text, c.rich);
        EXPECT_EQ(t.chars, c.shown);
        std::string colours;
        for (size_t i = 0; i < t.chars.size(); ++i) colours += code(t.ColorAt(i, label));
        EXPECT_EQ(colours, c.colours);
    }
}

// The most opaque pixel in a column range of the bitmap.
Color32 Strongest(const engine::Image& image, int x0, int x1) {
    // Starts fully clear and is replaced only by a higher alpha, so a range without ink returns
    // alpha 0. The range is clamped to the image.
    Color32 best{0, 0, 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            if (image.Pixel(x, y).a > best.a) best = image.Pixel(x, y);
    return best;
}

TEST_F(TextTest, ColourTagsColourTheBitmapAndPlainTextIsLeftToTheTint) {
    TextSettings s;
    s.fontSize = 30;
    const char* text = "<color=#ff0000>MMM</color>MMM<color=#0000ff80>MMM</color>";
    TextBitmap b = TextGenerator::Generate(text, Color(0, 1, 0, 1), s, {1000, 100});
    ASSERT_TRUE(b.colorsBaked);
    // The bitmap does not tell where its runs are, so the same text is laid out again with the
    // same size and width to find their columns.
    TextLayout l = TextGenerator::Layout(ParseRichText(text, true), s, 30, 1000);
    ASSERT_EQ(l.runs.size(), 3u);
    auto runPixels = [&](int i) {
        const TextRun& r = l.runs[static_cast<size_t>(i)];
        // Two pixels are left out at each side, to keep the soft edges of a neighbouring run from
        // being picked.
        return Strongest(b.image, r.x + 2, r.x + r.width - 2);
    };
    EXPECT_EQ(runPixels(0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(runPixels(1), (Color32{0, 255, 0, 255}));
    // The 80 in the tag is alpha 128, the most that even a fully covered pixel gets. Blue stays at
    // 255: the colour is not multiplied by alpha.
    EXPECT_EQ(runPixels(2), (Color32{0, 0, 255, 128}));

    TextBitmap plain = TextGenerator::Generate("MMM", Color(0, 1, 0, 1), s, {1000, 100});
    EXPECT_FALSE(plain.colorsBaked);
    // Green was asked for, yet the glyphs are white: without tags the colour is left to be applied
    // when the bitmap is drawn.
    EXPECT_EQ(Strongest(plain.image, 0, plain.image.width()), (Color32{255, 255, 255, 255}));

    // Clear dots still take their room, so the text does not shift as they appear.
    TextBitmap dots =
        TextGenerator::Generate("Wait<color=#ffffff00>...</color>", Color::White(), s, {1000, 100});
    TextBitmap all = TextGenerator::Generate("Wait...", Color::White(), s, {1000, 100});
    EXPECT_EQ(dots.image.width(), all.image.width());
    int waitWidth = TextGenerator::Layout(ParseRichText("Wait", true), s, 30, 1000).width;
    EXPECT_EQ(Strongest(dots.image, waitWidth + 1, dots.image.width()).a, 0);
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
    TextSettings s;
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 40;
    const Vec2 box{200, 60};
    // The test's own definition of fitting: no word cut, and both sides within the box plus half a
    // pixel.
    auto fits = [&](const char* text, int size) {
        TextLayout l = TextGenerator::Layout(ParseRichText(text, true), s, size, box.x);
        return !l.brokeWords && l.width <= box.x + 0.5f && l.height <= box.y + 0.5f;
    };
    int chosen = TextGenerator::ChooseSize(ParseRichText(kEnglish, true), s, box);
    // The choice must lie strictly between the limits, or the check one size up would say nothing
    // about the search.
    EXPECT_LT(chosen, 40);
    EXPECT_GT(chosen, 8);
    EXPECT_TRUE(fits(kEnglish, chosen));
    EXPECT_FALSE(fits(kEnglish, chosen + 1));
    EXPECT_EQ(TextGenerator::ChooseSize(ParseRichText("Hi", true), s, box), 40);
    // Nothing fits: the smallest size, and the text overflows.
    std::string huge(2000, 'x');
    // One word of 2000 letters has to be cut at every size, so the search ends at minSize.
    EXPECT_EQ(TextGenerator::ChooseSize(ParseRichText(huge, true), s, box), 8);
    // Without best fit the size is the size.
    s.bestFit = false;
    s.fontSize = 33;
    EXPECT_EQ(TextGenerator::ChooseSize(ParseRichText(kEnglish, true), s, box), 33);
}

TEST_F(TextTest, AlignmentPlacesTheTextInItsRectangle) {
    struct Case {
        TextAnchor anchor;
        float fx, fy;  // where the block sits: 0 left/bottom, 0.5 centre, 1 right/top
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 1},     {TextAnchor::UpperCenter, 0.5f, 1},
                          {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1, 0},    {TextAnchor::LowerCenter, 0.5f, 0}};
    const Vec2 box{400, 200};
    for (float scale : {1.0f, 2.0f}) {
        for (const Case& c : cases) {
            // Packs both loop variables into one number: the last digit is the scale, the rest the
            // anchor's value.
            SCOPED_TRACE(static_cast<int>(c.anchor) * 10 + static_cast<int>(scale));
            TextSettings s;
            s.fontSize = 20;
            s.alignment = c.anchor;
            s.pixelScale = scale;
            TextBitmap b = TextGenerator::Generate("Hello", Color::White(), s, box);
            ASSERT_FALSE(b.image.empty());
            // The rectangle is in canvas units and the image in pixels, so at scale 2 the image
            // has twice as many rows as the rectangle is high.
            EXPECT_EQ(b.image.height(), static_cast<int>(std::lround(b.rect.height * scale)));
            // The free room is shared out by the factor: a block 50 wide in the box of 400 leaves
            // 350, so centred it starts at 175.
            EXPECT_NEAR(b.rect.x, (box.x - b.rect.width) * c.fx, 1);
            EXPECT_NEAR(b.rect.y, (box.y - b.rect.height) * c.fy, 1);
        }
    }
}

TEST_F(TextTest, PreferredSizesMeasureUnwrappedWidthAndWrappedHeight) {
    TextSettings s;
    s.fontSize = 20;
    float width = TextGenerator::PreferredWidth(kEnglish, s);
    EXPECT_EQ(width, TextGenerator::Layout(ParseRichText(kEnglish, true), s, 20, 0).width);
    // One unit wider than the text, so that rounding cannot push the last word onto a second line.
    float oneLine = TextGenerator::PreferredHeight(kEnglish, s, width + 1);
    float narrow = TextGenerator::PreferredHeight(kEnglish, s, width / 3);
    // A third of the width needs at least three lines; 2.5 leaves room for line skip and line
    // height to differ.
    EXPECT_GT(narrow, 2.5f * oneLine);
    // A canvas that draws at twice the pixels measures the same in canvas units.
    s.pixelScale = 2;
    // Glyphs are measured at 40 pixels here and then halved. Rounding differs between pixel sizes,
    // hence the 3 percent.
    EXPECT_NEAR(TextGenerator::PreferredWidth(kEnglish, s), width, width * 0.03f);
    EXPECT_EQ(TextGenerator::PreferredWidth("", s), 0);
}

}  // namespace
