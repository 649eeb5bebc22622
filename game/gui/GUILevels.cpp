/*
 * Drives the level menu while it is open: entry hides the debug menu and clears the hold timer,
 * then Update polls raw touches and keys. The hold timer, the release flag and the debug menu's
 * own active state decide together when it toggles. Escape can also lead back to the play screen.
 */
#include "game/gui/GUILevels.h"

#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/gui/GUIPlay.h"
#include "game/gui/GameGUI.h"
#include "game/input/InputManager.h"

namespace game {

ENGINE_REGISTER(GUILevels)

void GUILevels::Reflect(engine::Reflector<GUILevels>& r) {
    r.Field("resumeButton", &GUILevels::resumeButton)
        .Field("debugMenu", &GUILevels::debugMenu)
        .Field("confirmDialog", &GUILevels::confirmDialog)
        // Before the confirmation box: Escape that closes the box must see it still open,
        // or it would resume the game in the same frame.
        .ExecutionOrder(-10);
}

void GUILevels::OnEnterState() {
    if (engine::GameObject* resume = resumeButton.get())
        resume->SetActive(GameScene::lastEnteredScene >= 0);
    if (engine::GameObject* debug = debugMenu.get()) debug->SetActive(false);
    debugTouchActive = 0;
    GUIState::OnEnterState();
}

void GUILevels::ToggleDebugMenu() {
    // Blocks further touch toggles until the screen is free of fingers. Without it, fingers still
    // held after opening would close the menu on the next frame.
    waitForTouchRelease = true;
    if (engine::GameObject* debug = debugMenu.get()) debug->SetActive(!debug->activeSelf());
}

void GUILevels::Update() {
    // Raw touches: the input manager is switched off while the menu is open.
    int touches = engine::Input::touchCount();
    if (touches == 0) waitForTouchRelease = false;
    engine::GameObject* debug = debugMenu.get();
    bool debugShown = debug && debug->activeSelf();
    bool toggled = false;
    if (touches < kDebugTouchCount) {
        debugTouchActive = 0;
    } else {
        debugTouchActive += Game::realDeltaTime();
        // Opening needs more than kDebugHoldSeconds with enough fingers down; closing needs no
        // hold and happens on the first frame that has them.
        if (!waitForTouchRelease && ((!debugShown && debugTouchActive > kDebugHoldSeconds) || debugShown)) {
            ToggleDebugMenu();
            toggled = true;
        }
    }
    bool escape = engine::Input::GetKeyDown(engine::Key::Escape);
    // debugShown dates from before a touch toggle, so a key toggle in the same frame could undo
    // it.
    if (!toggled) {
        bool shiftD = engine::Input::GetKeyDown(engine::Key::D) &&
                      engine::Input::GetKey(engine::Key::RightShift);
        if (shiftD || (escape && debugShown)) ToggleDebugMenu();
    }
    ConfirmDialog* box = confirmDialog.get();
    // An open confirmation box keeps Escape for itself, and -1 means no level has been entered
    // that play could go back to.
    if (escape && GameScene::lastEnteredScene != -1 && !(box && box->isDialogActive()))
        if (ObjectFSM* gui = GameGUI::machine()) gui->SetStateByType<GUIPlay>();
}

}  // namespace game
