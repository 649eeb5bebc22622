// How a conversation ends: who walks away, and who is left sad. Only NPCLeavePlayerSad
// ends the talk for good; after the others the pair meet again further on.
#pragma once
#include "engine/data/FieldTraits.h"

namespace game {

enum class DialogEndingType {
    PlayerLeave = 0,
    PlayerLeaveNPCSad = 1,
    NPCLeavePlayerSad = 2,
    BothLeave = 3,
};

}  // namespace game

ENGINE_ENUM_NAMES(game::DialogEndingType, {game::DialogEndingType::PlayerLeave, "PlayerLeave"},
                  {game::DialogEndingType::PlayerLeaveNPCSad, "PlayerLeaveNPCSad"},
                  {game::DialogEndingType::NPCLeavePlayerSad, "NPCLeavePlayerSad"},
                  {game::DialogEndingType::BothLeave, "BothLeave"})
