// The few properties of characters that laying out text needs: UTF-8 decoding, the script
// a character belongs to (for the shaper and for choosing runs), and where a line may break.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::ui::unicode {

// Malformed bytes decode to U+FFFD each, so a broken string still shows where it broke.
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view text);

enum class Script : uint8_t { Common, Latin, Greek, Cyrillic, Hebrew, Arabic, Thai, Han, Hangul };
// The character's script for shaping; Common for characters every script shares (spaces,
// digits, punctuation), which join the run around them. Kana count as Han: they are
// shaped with the ideographs they are written among.
Script ScriptOf(char32_t c);
// ISO 15924 tag for the shaper ("Latn"); "" for Common.
const char* ScriptTag(Script s);
bool IsSpace(char32_t c);
// Combining marks and joiners: they stay with the character before them.
bool IsCombining(char32_t c);
// Scripts written without spaces, where a line may break between any two characters.
bool BreaksAnywhere(char32_t c);
// True when a line may start at `next` after `prev` (besides after spaces): between
// characters of space-less scripts, except before closing punctuation or small kana and
// after opening brackets.
bool MayBreakBetween(char32_t prev, char32_t next);

}  // namespace engine::ui::unicode
