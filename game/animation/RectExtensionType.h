// Which screen band beside a rectangle SpriteUtils::GetRect builds.
#pragma once
#include "engine/data/FieldTraits.h"

namespace game {

// Values 5 to 8 repeat the four sides as Direct forms and 9 to 12 as AndOnScreen forms, four
// higher each: AboveDirect is 5, AboveAndOnScreen 9. InsideHeight has no such forms, so the plain
// sides do not map to the Direct ones by a single offset: Above goes from 0 to 5, Below from 2 to
// 6.
enum class RectExtensionType {
    Above = 0,
    InsideHeight = 1,
    Below = 2,
    RightOf = 3,
    LeftOf = 4,
    AboveDirect = 5,
    BelowDirect = 6,
    RightOfDirect = 7,
    LeftOfDirect = 8,
    AboveAndOnScreen = 9,
    BelowAndOnScreen = 10,
    RightAndOnScreen = 11,
    LeftAndOnScreen = 12,
};

}  // namespace game

// Pairs each of the thirteen values with its enumerator's name as text, so a value added above
// needs a pair here too.
ENGINE_ENUM_NAMES(game::RectExtensionType, {game::RectExtensionType::Above, "Above"},
                  {game::RectExtensionType::InsideHeight, "InsideHeight"},
                  {game::RectExtensionType::Below, "Below"},
                  {game::RectExtensionType::RightOf, "RightOf"},
                  {game::RectExtensionType::LeftOf, "LeftOf"},
                  {game::RectExtensionType::AboveDirect, "AboveDirect"},
                  {game::RectExtensionType::BelowDirect, "BelowDirect"},
                  {game::RectExtensionType::RightOfDirect, "RightOfDirect"},
                  {game::RectExtensionType::LeftOfDirect, "LeftOfDirect"},
                  {game::RectExtensionType::AboveAndOnScreen, "AboveAndOnScreen"},
                  {game::RectExtensionType::BelowAndOnScreen, "BelowAndOnScreen"},
                  {game::RectExtensionType::RightAndOnScreen, "RightAndOnScreen"},
                  {game::RectExtensionType::LeftAndOnScreen, "LeftAndOnScreen"})
