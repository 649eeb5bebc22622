// Untrusted text inside messages. Error texts quote names, values and file contents that
// may hold anything, and what reads the log (the runner's JSON report, a terminal) must be
// able to take every message. These helpers keep a quoted value short, cut it only between
// characters, and write each byte that is not part of well-formed UTF-8 as \xNN, so a
// message built from them is always valid UTF-8.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::Utf8 {

// How much of an untrusted value a message quotes unless it asks for another length.
inline constexpr std::size_t kExcerptBytes = 60;

// The byte length of the well-formed character at the start of `text`; 0 when it does not
// start with one (a stray continuation byte, an overlong form, a surrogate, a code point
// beyond U+10FFFF, a sequence cut short, or empty text).
std::size_t CharLength(std::string_view text);

bool IsValid(std::string_view text);

// The longest prefix of at most `maxBytes` bytes that does not end inside a character.
std::string_view Cut(std::string_view text, std::size_t maxBytes);

// Well-formed characters as they are, every other byte as \xNN. For whole messages: line
// breaks and the rest are kept.
std::string Escape(std::string_view bytes);

// How to quote an untrusted value in a message: escaped as Escape does, control characters
// too (\n, \t, \r, \xNN: a quoted value stays on its line), and cut between characters to at
// most `maxBytes` bytes followed by "..." when the value is longer.
std::string Excerpt(std::string_view bytes, std::size_t maxBytes = kExcerptBytes);

}  // namespace engine::Utf8
