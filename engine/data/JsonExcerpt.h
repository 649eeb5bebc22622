// A JSON value quoted in a message, bounded: error texts show what a file held ("expected
// a number, got [1,2]") without serialising a value of any size or depth, which could fill
// the log or overflow the stack. Strings inside are escaped and cut as Utf8::Excerpt does.
#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include "engine/core/Utf8.h"

namespace engine {

// The value as compact JSON when it fits in `maxBytes`; otherwise its first `maxBytes`
// bytes (cut between characters) and "...". Containers nested deeper than a few levels
// show as [...] and {...}. The work is bounded by `maxBytes`, whatever the value.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxBytes = Utf8::kExcerptBytes);

}  // namespace engine
