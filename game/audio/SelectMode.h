// How a sound definition picks the clip of each play: at random without repeats within a
// cycle, or one after the other.
#pragma once
#include "engine/data/FieldTraits.h"

namespace game {

enum class SelectMode { Random = 0, InOrder = 1 };

}  // namespace game

ENGINE_ENUM_NAMES(game::SelectMode, {game::SelectMode::Random, "Random"},
                  {game::SelectMode::InOrder, "InOrder"})
