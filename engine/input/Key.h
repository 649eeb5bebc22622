// Keyboard keys, and their names as data and debug code write them: letters and digits by
// their character ("t", "1"), the rest in lower case ("escape", "space", "left shift", "f1").
#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Grouped as the keyboard groups them.
// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Return, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand,
    RightCommand, CapsLock,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma,
    Period, Slash,
    Count  // not a key: the number of them
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The key's name ("left shift"); "" for None.
std::string_view KeyName(Key key);
// The key of a name, in any letter case; Key::None when no key has it.
Key KeyFromName(std::string_view name);

}  // namespace engine
