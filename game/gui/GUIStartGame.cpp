#include "game/gui/GUIStartGame.h"

#include <algorithm>
#include <exception>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/SceneManager.h"
#include "game/audio/AtmoManager.h"
#include "game/audio/SoundDefinitionPlayer.h"
#include "game/core/GameScene.h"
#include "game/core/LaunchOptions.h"
#include "game/core/Progress.h"
#include "game/gui/GUILevels.h"
#include "game/gui/GUIPlay.h"
#include "game/gui/GameGUI.h"

namespace game {

ENGINE_REGISTER(GUIStartGame)

namespace {
void SwitchGui(const engine::ClassInfo& screen) {
    if (ObjectFSM* gui = GameGUI::machine()) gui->SetStateByType(screen);
}
}  // namespace

void GUIStartGame::Reflect(engine::Reflector<GUIStartGame>& r) {
    r.Field("sceneName", &GUIStartGame::sceneName);
}

void GUIStartGame::OnEnterState() {
    GameGUI::ShowLoading(true);
    if (AtmoManager* atmo = GameScene::atmoManager()) atmo->SetOverrideAtmo(AtmoType::Inside);
    engine::Time::SetTimeScale(1);
    StartRoutine(StartSequence());
    GUIState::OnEnterState();
}

void GUIStartGame::OnExitState() {
    GameGUI::ShowLoading(false);
    GUIState::OnExitState();
}

engine::Routine GUIStartGame::StartSequence() {
    // Nothing is heard while the story scene loads and settles.
    SoundDefinitionPlayer::isAudioEnabled = false;
    if (engine::SceneManager::IsSceneLoaded(sceneName)) {
        engine::SceneOperation unload = engine::SceneManager::UnloadScene(sceneName);
        while (!unload.isDone()) co_await engine::NextFrame{};
    }
    engine::SceneOperation load =
        engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Additive);
    while (!load.isDone()) co_await engine::NextFrame{};
    SoundDefinitionPlayer::isAudioEnabled = true;

    // A level named at launch (the headless runner's --level) counts as asked for once.
    if (sceneIdToLoad == -1 && LaunchOptions::level()) {
        sceneIdToLoad = *LaunchOptions::level();
        LaunchOptions::level().reset();
    }
    GameScene* story = GameScene::instance();
    if (!story) {
        engine::Log::Error("GUIStartGame: the scene '" + sceneName + "' holds no GameScene");
        co_return;
    }
    try {
        if (sceneIdToLoad != -1) {
            int level = sceneIdToLoad;
            GameScene::SetScene(level, [] {
                sceneIdToLoad = -1;
                SwitchGui(engine::TypeOf<GUIPlay>());
            });
        } else if (!Progress::finished()) {
            // Progress stored by a build with more levels than this one has: its last.
            int last = static_cast<int>(story->loadableScenes.size()) - 1;
            GameScene::SetScene(std::min(Progress::levelProgress(), std::max(last, 0)),
                                [] { SwitchGui(engine::TypeOf<GUIPlay>()); });
        } else {
            SwitchGui(engine::TypeOf<GUILevels>());
        }
    } catch (const std::exception& e) {
        // A level the story does not have: the menu lets the player pick one that exists.
        engine::Log::Error(std::string("GUIStartGame: ") + e.what());
        sceneIdToLoad = -1;
        SwitchGui(engine::TypeOf<GUILevels>());
    }
}

}  // namespace game
