// A direction along the story's horizontal: the facing of figures, neighbour searches, and
// the way a sub-scene was left for the next one.
#pragma once
#include "engine/data/FieldTraits.h"

namespace game {

enum class Direction { None = 0, Right = 1, Left = -1 };

}  // namespace game

ENGINE_ENUM_NAMES(game::Direction, {game::Direction::None, "None"},
                  {game::Direction::Right, "Right"}, {game::Direction::Left, "Left"})
