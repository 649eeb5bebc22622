/*
 * Switches by C++ type, so the dialogue's state class must be linked in.
 */
#include "game/scenes/TalkHandOver.h"

#include "game/dialogue/TalkApproachState.h"

namespace game {

void SwitchToTalkApproach(ObjectFSM& machine) {
    machine.SetStateByType<TalkApproachState>();
}

}  // namespace game
