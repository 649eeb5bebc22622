/*
 * Sends the listed machines into one state class, chosen by name, when the component starts.
 */
#include "game/core/SetState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/core/ObjectFSM.h"

namespace game {

ENGINE_REGISTER(SetState)

void SetState::Reflect(engine::Reflector<SetState>& r) {
    r.Field("fsm", &SetState::fsm).Field("stateName", &SetState::stateName);
}

void SetState::Start() {
    for (size_t i = 0; i < fsm.size(); ++i) {
        ObjectFSM* machine = fsm[i].get();
        if (!machine) {
            // The other machines still switch.
            engine::Log::Error("SetState on '" + gameObject()->path() + "': fsm[" +
                               std::to_string(i) + "] is not set (or was destroyed)");
            continue;
        }
        // A machine already in this state leaves and enters it again. One whose own Start comes
        // later keeps this state instead of its startState.
        machine->SetStateByType(stateName);
    }
}

}  // namespace game
