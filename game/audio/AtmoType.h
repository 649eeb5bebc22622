// The ambient loops a sub-scene can ask for; None silences them all.
#pragma once
#include <optional>
#include <string_view>
#include "engine/data/FieldTraits.h"

namespace game {

enum class AtmoType { Inside = 0, Outside = 1, Night = 2, Birds = 3, None = 4 };

const char* AtmoTypeName(AtmoType type);
// The type of a name ("Night"), or nothing for an unknown name.
std::optional<AtmoType> ParseAtmoType(std::string_view name);

}  // namespace game

ENGINE_ENUM_NAMES(game::AtmoType, {game::AtmoType::Inside, "Inside"},
                  {game::AtmoType::Outside, "Outside"}, {game::AtmoType::Night, "Night"},
                  {game::AtmoType::Birds, "Birds"}, {game::AtmoType::None, "None"})
