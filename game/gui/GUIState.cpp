/*
 * Gives the GUIState screens a common entry step, which releases all input before the base class's
 * entry runs, and takes the credits back to the level menu on Escape.
 */
#include "game/gui/GUIState.h"

#include "engine/input/Input.h"
#include "game/core/Game.h"
#include "game/gui/GUILevels.h"
#include "game/gui/GameGUI.h"
#include "game/input/InputManager.h"

namespace game {

ENGINE_REGISTER(GUIReset)
ENGINE_REGISTER(GUICredits)

void GUIState::OnEnterState() {
    if (InputManager* input = Game::input()) input->ReleaseAllInput();
    ObjectFSMState::OnEnterState();
}

void GUICredits::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (ObjectFSM* gui = GameGUI::machine()) gui->SetStateByType<GUILevels>();
}

}  // namespace game
