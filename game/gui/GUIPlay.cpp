/*
 * Starts the story when the play screen is entered and halts it when the screen is left: frame
 * loop, input, time scale, atmosphere and music are switched in both places, so a change to one
 * side usually needs its counterpart in the other. In between, Update and the pause button lead to
 * the level menu, and LateUpdate fits the button to the current sub-scene.
 */
#include "game/gui/GUIPlay.h"

#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "game/audio/AtmoManager.h"
#include "game/audio/MusicPlayer.h"
#include "game/camera/MainCamera.h"
#include "game/core/FrameTickManager.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/core/SubSceneState.h"
#include "game/gui/GUILevels.h"
#include "game/gui/GameGUI.h"
#include "game/input/InputManager.h"

namespace game {

ENGINE_REGISTER(GUIPlay)

void GUIPlay::Reflect(engine::Reflector<GUIPlay>& r) {
    r.Field("pauseButton", &GUIPlay::pauseButton).Method("OnPause", &GUIPlay::OnPause);
}

void GUIPlay::OnEnterState() {
    FrameTickManager::frameLoopEnabled = true;
    // On the first entry this is the default true; later it is what OnExitState saved, so input
    // the story had switched off stays off after a pause.
    if (InputManager* input = Game::input()) input->inputEnabled = ingameInput;
    engine::Time::SetTimeScale(1);
    if (AtmoManager* atmo = GameScene::atmoManager()) atmo->SetOverrideAtmo(AtmoType::None);
    if (MusicPlayer* music = MusicPlayer::instance()) music->Mute(false);
    GUIState::OnEnterState();
}

void GUIPlay::OnExitState() {
    FrameTickManager::frameLoopEnabled = false;
    if (InputManager* input = Game::input()) {
        // Saved before the switch goes off; the other way round it would store false, and play
        // would resume without input.
        ingameInput = input->inputEnabled;
        input->inputEnabled = false;
    }
    engine::Time::SetTimeScale(0);
    if (AtmoManager* atmo = GameScene::atmoManager())
        atmo->SetOverrideAtmo(MainCamera::isInverted() ? AtmoType::Night : AtmoType::Inside);
    if (MusicPlayer* music = MusicPlayer::instance()) music->Mute(true);
    GUIState::OnExitState();
}

void GUIPlay::OnPause() {
    if (ObjectFSM* gui = GameGUI::machine()) gui->SetStateByType<GUILevels>();
}

void GUIPlay::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) OnPause();
}

void GUIPlay::LateUpdate() {
    engine::GameObject* button = pauseButton.get();
    if (!button) return;
    GameScene* story = GameScene::instance();
    ObjectFSM* scenes = story ? story->subSceneFsm.get() : nullptr;
    auto* current = scenes ? dynamic_cast<SubSceneState*>(scenes->currentState()) : nullptr;
    // A missing story, machine or current state, or a state that is not a SubSceneState, hides the
    // button.
    bool show = current && current->showPauseButton();
    if (button->activeSelf() != show) button->SetActive(show);
}

}  // namespace game
