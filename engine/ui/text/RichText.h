// Label text with its colour tags resolved: the characters to show and the colour of each.
// Tags: <color=#rrggbb>, <color=#rrggbbaa> or <color=name> (red, green, blue, white, black,
// yellow, cyan, magenta, grey, orange, …) up to </color>; they nest. Anything else that
// looks like a tag, or a </color> with nothing open, is shown as written.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Color.h"

namespace engine::ui {

struct StyledText {
    std::u32string chars;
    // Per character: 0 shows the label's own colour, i shows colors[i - 1].
    std::vector<uint16_t> colorOf;
    std::vector<Color> colors;
    bool hasColorTags() const { return !colors.empty(); }
    Color ColorAt(size_t index, Color labelColor) const {
        uint16_t c = colorOf[index];
        return c == 0 ? labelColor : colors[c - 1];
    }
};

// With richText off the text is taken as it is.
StyledText ParseRichText(std::string_view utf8, bool richText);
// "#rrggbb", "#rrggbbaa" or a colour name; none when it is neither.
std::optional<Color> ParseTagColor(std::string_view value);

}  // namespace engine::ui
