// How a swipe test relates a touch to its rectangle: Out — it started inside and is now
// outside; OutOrOver — that, or its straight path from start to now crosses the rectangle.
#pragma once
#include "engine/data/FieldTraits.h"

namespace game {

enum class SwipeMode { Out = 0, OutOrOver = 1 };

}  // namespace game

ENGINE_ENUM_NAMES(game::SwipeMode, {game::SwipeMode::Out, "Out"},
                  {game::SwipeMode::OutOrOver, "OutOrOver"})
