/*
 * Converts text between UTF-8 and code points, and classifies single characters for shaping and
 * line breaking. Decoding never fails: malformed bytes turn into replacement characters and
 * reading carries on. The classification functions are plain range tests without shared state, and
 * they build on each other: the break rule consults the space, mark and script tests along with
 * two sets of punctuation. The layout code uses the script to divide text into runs and the break
 * rule to divide it into lines.
 */
#include "engine/ui/text/Unicode.h"

namespace engine::ui::unicode {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool In(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool Contains(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}

// Characters a line must not start with (closing marks, small kana, prolonged sound mark)
// and must not end with (opening marks).
constexpr std::u32string_view kNoLineStart =
    U"、。，．・：；？！ー）」』】〕〉》〙〗〟’”ゝゞ々〜…‥ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュ"
    U"ョヮヵヶ"
    U"）］｝，．：；！？｣､)]},.!?;:%";
// These belong to what follows them, so a break after one would strand it at the end of a line.
constexpr std::u32string_view kNoLineEnd = U"（「『【〔〈《〘〖〝‘“（［｛｢([{";

}  // namespace

// The lead byte's high bits give the number of continuation bytes, and its low bits start the
// value. Each malformed position yields one replacement and advances a single byte, so a valid
// character right after a broken sequence is still read.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            // A continuation byte with no lead before it, or a byte of 0xF8 and above, which
            // starts no sequence.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // i + extra is the index of the last byte needed. The test must come before the loop
        // below, which reads that far. A final E3 81 gives two replacements, one for the cut lead
        // and one for the stray byte.
        if (i + static_cast<size_t>(extra) >= s.size()) {  // cut short
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by the number of continuation bytes and holds the smallest value that
        // needs that many. C0 80 decodes to 0, below 0x80, and is refused.
        if (!ok || c < kMin[extra] || In(c, 0xD800, 0xDFFF) || c > 0x10FFFF) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Expects a valid code point, as DecodeUtf8 produces, and does no checking of its own. U+00E9
// takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    // A lower bound, one byte per character; the string grows when the text goes beyond ASCII.
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

// The first matching range wins. Digits, spaces, general punctuation and characters of scripts not
// listed here come out as Common, which the layout resolves from neighbouring text.
Script ScriptOf(char32_t c) {
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters but are not letters.
    if (In(c, 'A', 'Z') || In(c, 'a', 'z') || (In(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7) ||
        In(c, 0x1E00, 0x1EFF) || In(c, 0x2C60, 0x2C7F) || In(c, 0xA720, 0xA7FF) ||
        In(c, 0xFF21, 0xFF3A) || In(c, 0xFF41, 0xFF5A))
        return Script::Latin;
    if (In(c, 0x370, 0x3FF) || In(c, 0x1F00, 0x1FFF)) return Script::Greek;
    if (In(c, 0x400, 0x52F) || In(c, 0x2DE0, 0x2DFF) || In(c, 0xA640, 0xA69F))
        return Script::Cyrillic;
    if (In(c, 0x590, 0x5FF)) return Script::Hebrew;
    if (In(c, 0x600, 0x6FF) || In(c, 0x750, 0x77F)) return Script::Arabic;
    if (In(c, 0xE00, 0xE7F)) return Script::Thai;
    // Kana share a script with the ideographs, so a Japanese sentence mixing them is not cut into
    // separate runs for its script.
    if (In(c, 0x3040, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0x3400, 0x4DBF) ||
        In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) || In(c, 0xFF66, 0xFF9F) ||
        In(c, 0x20000, 0x2FFFF))
        return Script::Han;
    if (In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xAC00, 0xD7AF))
        return Script::Hangul;
    return Script::Common;
}

// The tags are the four-letter ISO 15924 script codes. A script added to the enum needs a case
// here, or its text is shaped without a tag.
const char* ScriptTag(Script s) {
    switch (s) {
        case Script::Latin:
            return "Latn";
        case Script::Greek:
            return "Grek";
        case Script::Cyrillic:
            return "Cyrl";
        case Script::Hebrew:
            return "Hebr";
        case Script::Arabic:
            return "Arab";
        case Script::Thai:
            return "Thai";
        case Script::Han:
            return "Hani";
        case Script::Hangul:
            return "Hang";
        case Script::Common:
            break;
    }
    return "";
}

// Line feeds are not counted, as the layout splits paragraphs at them before it looks for words.
bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

// Besides accents this covers variation selectors and the zero-width joiner and non-joiner, which
// must also stay with the character before them.
bool IsCombining(char32_t c) {
    return In(c, 0x300, 0x36F) || In(c, 0x483, 0x489) || In(c, 0x591, 0x5BD) ||
           In(c, 0x610, 0x61A) || In(c, 0x64B, 0x65F) || In(c, 0x1AB0, 0x1AFF) ||
           In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) || In(c, 0x3099, 0x309A) ||
           In(c, 0xFE00, 0xFE0F) || In(c, 0xFE20, 0xFE2F) || c == 0x200D || c == 0x200C ||
           In(c, 0xE0100, 0xE01EF);
}

// Hangul is left out, so two adjacent Korean syllables do not break and Korean text wraps at its
// spaces.
bool BreaksAnywhere(char32_t c) {
    Script s = ScriptOf(c);
    if (s == Script::Han || s == Script::Thai) return true;  // Thai: no dictionary, so anywhere
    // CJK punctuation and full-width forms sit among those scripts.
    return In(c, 0x3000, 0x303F) || In(c, 0xFF00, 0xFFEF);
}

// Covers breaks without a space; those after spaces are found by the layout itself. One side that
// breaks anywhere is enough, so a break is allowed between 漢 and A but not between a and b.
// Punctuation can still forbid it: 漢 and 。 stay together, as do （ and 漢.
bool MayBreakBetween(char32_t prev, char32_t next) {
    if (IsSpace(prev) || IsSpace(next) || IsCombining(next)) return false;
    if (!BreaksAnywhere(prev) && !BreaksAnywhere(next)) return false;
    return !Contains(kNoLineStart, next) && !Contains(kNoLineEnd, prev);
}

}  // namespace engine::ui::unicode
