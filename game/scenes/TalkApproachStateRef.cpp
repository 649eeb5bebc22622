/*
 * Finds the state by name at run time and turns an engine error into a log entry instead of
 * passing it on.
 */
#include "game/scenes/TalkApproachStateRef.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"

namespace game {

void SwitchToTalkApproach(ObjectFSM& machine) {
    try {
        machine.SetStateByType("TalkApproachState");
    } catch (const engine::Error& e) {
        engine::Log::Error(machine.DebugName() + ": cannot go on to the talk: " + e.what());
    }
}

}  // namespace game
