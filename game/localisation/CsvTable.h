// A CSV table as RFC 4180 writes it: fields separated by commas, a field may be quoted, a
// quote inside a quoted field is doubled, and a quoted field may hold commas and line breaks.
// Fields are kept exactly as written (no trimming); completely empty lines are skipped; a
// line break inside a field is kept as a line feed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

using CsvRow = std::vector<std::string>;

// Throws engine::Error naming `source`, the line and what is wrong when the text is not
// well-formed CSV (an unclosed quote, text after a closing quote).
std::vector<CsvRow> ParseCsv(std::string_view text, std::string_view source);

}  // namespace game
