/*
 * Watches for idle time and sends the GUI back to the first level when it grows too long. Update
 * measures the time since the last press or mouse movement, and Restart does the reset. The on/off
 * switch is static, shared by all callers through one cache over the preferences.
 */
#include "game/gui/ExhibitionMode.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/Game.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GUIStartGame.h"
#include "game/gui/GameGUI.h"

namespace game {

ENGINE_REGISTER(ExhibitionMode)

void ExhibitionMode::Reflect(engine::Reflector<ExhibitionMode>& r) {
    r.Field("resetTime", &ExhibitionMode::resetTime);
}

bool ExhibitionMode::modeEnabled() {
    if (!cache_) cache_ = engine::PlayerPrefs::GetInt(kPrefsKey, 0) == 1;
    return *cache_;
}

void ExhibitionMode::SetModeEnabled(bool value) {
    // Skips the write only when the cache already holds this value; with an empty cache it always
    // writes.
    if (cache_ && *cache_ == value) return;
    cache_ = value;
    engine::PlayerPrefs::SetInt(kPrefsKey, value ? 1 : 0);
}

void ExhibitionMode::Start() {
    // A mouse resting where it was at start-up is no input.
    lastMousePosition = engine::Input::mousePosition();
}

void ExhibitionMode::Update() {
    if (!modeEnabled()) {
        // Cleared while the mode is off, so switching it on starts a fresh count.
        timeSinceLastInput = 0;
        sequenceStarted = false;
        return;
    }
    engine::Vec2 mouse = engine::Input::mousePosition();
    // Touches move the mouse position too, so this sees fingers as well.
    bool input = engine::Input::GetMouseButton(0) || mouse != lastMousePosition;
    if (input) {
        timeSinceLastInput = 0;
        sequenceStarted = true;
    } else if (sequenceStarted) {
        // Counts only after some input, so an untouched device does not restart over and over.
        timeSinceLastInput += Game::realDeltaTime();
    }
    if (timeSinceLastInput > resetTime) Restart();
    lastMousePosition = mouse;
}

void ExhibitionMode::Restart() {
    // Reset before the GUI is looked for: if there is none, the warning comes once and not every
    // frame.
    timeSinceLastInput = 0;
    sequenceStarted = false;
    ObjectFSM* gui = GameGUI::machine();
    if (!gui) {
        engine::Log::Warning(DebugName() + ": no GUI to restart the story with");
        return;
    }
    for (ConfirmDialog* box : engine::FindObjectsOfType<ConfirmDialog>(true))
        if (box->isDialogActive()) box->No();
    // Set before the state change, so the level is already in place when GUIStartGame is entered.
    GUIStartGame::sceneIdToLoad = 0;
    gui->SetStateByType<GUIStartGame>();
}

}  // namespace game
