/*
 * Raises a state's designer events around its entry and exit, and lets go of input on leaving.
 */
#include "game/core/ObjectFSMState.h"

#include "game/core/Game.h"
#include "game/core/ObjectFSM.h"
#include "game/input/InputManager.h"

namespace game {

ENGINE_REGISTER(ObjectFSMState)

void ObjectFSMState::Reflect(engine::Reflector<ObjectFSMState>& r) {
    r.Field("onInit", &ObjectFSMState::onInit)
        .Field("onEnter", &ObjectFSMState::onEnter)
        .Field("onExit", &ObjectFSMState::onExit);
}

void ObjectFSMState::OnEnterState() {
    if (!initialized) {
        // Set before the event, so a listener that re-enters this state cannot raise onInit twice.
        initialized = true;
        onInit.Invoke();
    }
    onEnter.Invoke();
}

void ObjectFSMState::OnExitState() {
    onExit.Invoke();
    if (InputManager* input = Game::input()) input->ReleaseAllInput();
}

}  // namespace game
