/*
 * Splits label text into the characters to show and a parallel list saying which colour each one
 * takes. The text is decoded to code points first, then walked once from left to right. A stack of
 * open colour tags supplies the index recorded with each kept character, so nesting needs no
 * recursion. A tag that is recognised leaves no characters behind, while one that is refused falls
 * through and is copied like ordinary text.
 */
#include "engine/ui/text/RichText.h"

#include <array>
#include <utility>
#include "engine/ui/text/Unicode.h"

namespace engine::ui {
namespace {

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Packed as 0xRRGGBBAA, the layout FromRgba unpacks. The lookup is exact, so "Red" is not found.
// Keep the array size equal to the number of entries: a spare slot would have an empty name and
// match an empty value.
constexpr std::array<std::pair<std::string_view, uint32_t>, 22> kNamed{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},  {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},  {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},    {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff}, {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},   {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

Color FromRgba(uint32_t v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.0f,
            static_cast<float>((v >> 16) & 0xff) / 255.0f,
            static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

// The size test comes first because substr throws when `at` lies past the end.
bool StartsWith(std::u32string_view s, size_t at, std::u32string_view prefix) {
    return s.size() >= at + prefix.size() && s.substr(at, prefix.size()) == prefix;
}

}  // namespace

std::optional<Color> ParseTagColor(std::string_view value) {
    // One matching pair of quotes is removed. The size test keeps a lone quote from counting as
    // both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        // Limiting the length here also means at most eight digits of four bits each are shifted
        // into v, which fills it exactly.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (char ch : hex) {
            int d = HexDigit(static_cast<char32_t>(ch));
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        // Six digits carry no alpha, so an opaque one is appended: ff8000 becomes ff8000ff.
        if (hex.size() == 6) v = (v << 8) | 0xff;
        return FromRgba(v);
    }
    for (auto& [name, rgba] : kNamed)
        if (name == value) return FromRgba(rgba);
    return std::nullopt;
}

StyledText ParseRichText(std::string_view utf8, bool richText) {
    StyledText out;
    std::u32string text = unicode::DecodeUtf8(utf8);
    out.chars.reserve(text.size());
    out.colorOf.reserve(text.size());
    std::vector<uint16_t> open;  // colour indices of the tags still open
    auto current = [&open] { return open.empty() ? uint16_t{0} : open.back(); };

    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            if (StartsWith(text, i, U"<color=")) {
                size_t close = text.find('>', i);
                if (close != std::u32string::npos) {
                    std::string value = unicode::EncodeUtf8(
                        std::u32string_view(text).substr(i + 7, close - (i + 7)));
                    if (auto color = ParseTagColor(value)) {
                        out.colors.push_back(*color);
                        // Taken after the push, so the index is one-based and 0 stays free for the
                        // label's own colour. In "a<color=red>b</color>c" the kept characters get
                        // 0, 1, 0.
                        open.push_back(static_cast<uint16_t>(out.colors.size()));
                        i = close + 1;
                        continue;
                    }
                }
            } else if (StartsWith(text, i, U"</color>") && !open.empty()) {
                // Colouring returns to the enclosing tag. The entry in out.colors stays, since
                // characters already written refer to it.
                open.pop_back();
                i += 8;
                continue;
            }
        }
        // Both lists grow together; ColorAt indexes colorOf by character position and relies on
        // that.
        out.chars.push_back(text[i]);
        out.colorOf.push_back(current());
        ++i;
    }
    return out;
}

}  // namespace engine::ui
