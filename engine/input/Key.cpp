/*
 * Translates between keys and their names through one table whose index is the key's value, so the
 * table and the enumeration must keep the same order: "a" at index 1 is Key::A.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// In the order of the enumeration.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
    "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "[0]", "[1]", "[2]", "[3]", "[4]", "[5]", "[6]", "[7]", "[8]", "[9]",
    "enter",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "escape", "return", "space", "tab", "backspace", "delete", "insert", "home", "end",
    "page up", "page down",
    "left", "right", "up", "down",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "left cmd", "right cmd", "caps lock",
    "-", "=", "[", "]", "\\", ";", "'", "`", ",", ".", "/",
};
// clang-format on

}  // namespace

// A value outside the table, such as Key::Count, gives an empty name. The view points into static
// data and stays valid.
std::string_view KeyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// "Left Shift" finds "left shift", but spaces are not trimmed. "enter" is the keypad's key; the
// main one is "return".
Key KeyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    std::string lower(name);
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Starts at 1 to pass over the empty name of None.
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == lower) return static_cast<Key>(i);
    }
    return Key::None;
}

}  // namespace engine
