// The hand-over from the change and the walk to the talk: the script machine's
// TalkApproachState, entered by its registered class name so that these scripts need not
// know the dialogue's classes.
#pragma once
#include "game/core/ObjectFSM.h"

namespace game {

// Switches the machine to its TalkApproachState. Without that class (no dialogue in the
// build) it logs an error naming the machine and leaves the current state as it is.
void SwitchToTalkApproach(ObjectFSM& machine);

}  // namespace game
