/*
 * Converts between AtmoType values and their names through the one table in the header, matching
 * text exactly, case included.
 */
#include "game/audio/AtmoType.h"

namespace game {

const char* AtmoTypeName(AtmoType type) {
    for (auto& [value, name] : engine::EnumNames<AtmoType>::values())
        if (value == type) return name;
    return "?";
}

std::optional<AtmoType> ParseAtmoType(std::string_view text) {
    for (auto& [value, name] : engine::EnumNames<AtmoType>::values())
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace game
