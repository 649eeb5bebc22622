// Parsing JSON text from files we do not control (data, scripted input). Unlike a plain
// parse, every failure is an engine::Error that names the source, line and column: syntax
// errors, numbers beyond the range of a double ("1e400"), and nesting deeper than
// DataLimits::kMaxJsonDepth, which is refused before any value is built, so neither the
// parser nor the code that walks the value later can run out of stack.
#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// `source` names the text in errors ("scenes/boot.json", "input line 3").
nlohmann::json ParseJson(std::string_view text, std::string_view source);

// "line:column" of a byte offset in the text (both counted from 1).
std::string LineAndColumn(std::string_view text, size_t offset);

}  // namespace engine
