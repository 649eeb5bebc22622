// The hand-over from the change and the walk to the talk: the script machine's
// TalkApproachState (the configured one, when the machine has it).
#pragma once
#include "game/core/ObjectFSM.h"

namespace game {

void SwitchToTalkApproach(ObjectFSM& machine);

}  // namespace game
