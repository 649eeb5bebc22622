#include "game/core/GameScene.h"

#include <exception>
#include <string>
#include "engine/core/Error.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/AnimationManager.h"
#include "game/audio/AtmoManager.h"
#include "game/camera/MainCamera.h"
#include "game/characters/CharacterManager.h"
#include "game/core/Game.h"
#include "game/core/ObjectFSM.h"
#include "game/core/Progress.h"
#include "game/core/SubSceneState.h"
#include "game/gui/GUIStartGame.h"
#include "game/gui/GameGUI.h"
#include "game/input/InputManager.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(GameScene)

void GameScene::Reflect(engine::Reflector<GameScene>& r) {
    r.Field("subSceneFsm", &GameScene::subSceneFsm)
        .Field("loadableScenes", &GameScene::loadableScenes)
        .MethodFn<int>("SetScene", [](GameScene&, int id) { SetScene(id); })
        .Method("ExitGame", &GameScene::ExitGame);
}

GameScene* GameScene::instance() {
    return instance_.get();
}
MainCamera* GameScene::mainCamera() {
    return mainCamera_.get();
}
AtmoManager* GameScene::atmoManager() {
    return atmoManager_.get();
}
AnimationManager* GameScene::animationManager() {
    return animationManager_.get();
}
CharacterManager* GameScene::characterManager() {
    return characterManager_.get();
}
bool GameScene::isRelaxingPhysics() {
    return isRelaxingPhysics_;
}

void GameScene::ResetToDefaults() {
    lastEnteredScene = -1;
    lastSceneDirection = Direction::None;
    isRelaxingPhysics_ = false;
}

void GameScene::Awake() {
    instance_ = this;
    // Inactive ones too: the rig or the ambience may sit on an object that wakes later.
    mainCamera_ = engine::FindObjectOfType<MainCamera>(true);
    atmoManager_ = engine::FindObjectOfType<AtmoManager>(true);
    animationManager_ = engine::FindObjectOfType<AnimationManager>(true);
    characterManager_ = engine::FindObjectOfType<CharacterManager>(true);
    std::string where = "GameScene on '" + gameObject()->path() + "'";
    if (!mainCamera_)
        engine::Log::Warning(where +
                             ": no MainCamera among the loaded objects; sub-scenes "
                             "will not frame the camera");
    if (!atmoManager_)
        engine::Log::Warning(where +
                             ": no AtmoManager among the loaded objects; sub-scenes "
                             "will not choose an ambience");
    if (!animationManager_)
        engine::Log::Warning(where +
                             ": no AnimationManager among the loaded objects; figures will "
                             "find no animations");
    if (!subSceneFsm) engine::Log::Error(where + ": subSceneFsm is not set");
    for (size_t i = 0; i < loadableScenes.size(); ++i)
        if (!loadableScenes[i])
            engine::Log::Error(where + ": loadableScenes[" + std::to_string(i) + "] is not set");
}

void GameScene::OnDisable() {
    // The jump's routine ends with this object (not with a mere disable); the game must not
    // stay at the settling speed with every entry ignored.
    bool leaving = !gameObject()->activeInHierarchy();
    if (leaving && isRelaxingPhysics_ && jump_.valid() && !jump_.isDone()) {
        jump_.Stop();
        EndRelaxing();
    }
}

void GameScene::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

int GameScene::LevelOf(const SubSceneState* scene) const {
    if (!scene) return -1;
    for (size_t i = 0; i < loadableScenes.size(); ++i)
        if (loadableScenes[i].get() == scene) return static_cast<int>(i);
    return -1;
}

void GameScene::SetScene(int id, std::function<void()> callback) {
    GameScene* self = instance();
    if (!self)
        throw engine::Error("GameScene.SetScene(" + std::to_string(id) +
                            "): no GameScene is loaded");
    std::string where = "GameScene on '" + self->gameObject()->path() + "'";
    if (!self->subSceneFsm) throw engine::Error(where + ": subSceneFsm is not set");
    int count = static_cast<int>(self->loadableScenes.size());
    if (id < 0 || id >= count)
        throw engine::Error(where + ": SetScene(" + std::to_string(id) +
                            ") asks for a level that loadableScenes (" + std::to_string(count) +
                            " entries) does not have");
    if (!self->loadableScenes[id])
        throw engine::Error(where + ": loadableScenes[" + std::to_string(id) + "] is not set");
    if (!self->gameObject()->activeInHierarchy())
        throw engine::Error(where + ": SetScene(" + std::to_string(id) +
                            ") on an inactive GameScene (the jump runs on it)");
    if (self->jump_.valid() && !self->jump_.isDone()) self->jump_.Stop();
    self->jump_ = self->StartRoutine(self->Jump(id, std::move(callback)));
}

engine::Routine GameScene::Jump(int id, std::function<void()> callback) {
    lastSceneDirection = Direction::None;
    engine::Time::SetTimeScale(kRelaxTimeScale);
    isRelaxingPhysics_ = true;

    // All of them, not only those before the target: a later level's physics has to be at
    // rest too when the story reaches it.
    std::vector<engine::Ref<SubSceneState>> scenes = loadableScenes;
    for (const auto& ref : scenes) {
        SubSceneState* scene = ref.get();
        ObjectFSM* fsm = subSceneFsm.get();
        if (!scene || !fsm || scene->physicsRelaxTime <= 0) continue;
        try {
            fsm->SetState(scene);
        } catch (const std::exception& e) {
            // A broken entry must not leave the game at the settling speed.
            engine::Log::Error("GameScene: entering '" + scene->gameObject()->path() +
                               "' to let it settle failed: " + e.what());
        }
        co_await engine::Seconds{scene->physicsRelaxTime};
    }

    EndRelaxing();
    ObjectFSM* fsm = subSceneFsm.get();
    SubSceneState* target =
        id < static_cast<int>(loadableScenes.size()) ? loadableScenes[id].get() : nullptr;
    if (!fsm || !target) {
        engine::Log::Error("GameScene on '" + gameObject()->path() + "': level " +
                           std::to_string(id) +
                           " or the sub-scene machine went away during "
                           "the jump");
        co_return;
    }
    fsm->SetState(target);
    // A delayed ending that waited when the jump began was dropped with its sub-scene, and
    // its wait would have given input back: the jump gives it back instead.
    if (InputManager* input = Game::input()) input->inputEnabled = true;
    if (callback) callback();
}

void GameScene::EndRelaxing() {
    isRelaxingPhysics_ = false;
    engine::Time::SetTimeScale(1);
}

void GameScene::SceneEntered(SubSceneState* scene) {
    if (isRelaxingPhysics_) return;
    GameScene* self = instance();
    if (!self) return;
    int level = self->LevelOf(scene);
    if (level < 0) return;
    lastEnteredScene = level;
    if (Progress::levelProgress() < level) Progress::SetLevelProgress(level);
}

void GameScene::ExitGame() {
    lastEnteredScene = -1;
    // The start screen is a state of the GUI machine; without one there is nothing to switch.
    ObjectFSM* gui = GameGUI::machine();
    if (!gui) {
        engine::Log::Warning("GameScene on '" + gameObject()->path() +
                             "': ExitGame found no GUI to return to the start screen; only the "
                             "level played was forgotten");
        return;
    }
    // At the end of the frame, and run by the GUI, which outlives the story: the start screen
    // unloads the story scene at once, and ExitGame is called from the story's own designer
    // events (an entrance), which must not be destroyed while they are being raised.
    SceneExtensions::DoActionAtEndOfFrame(gui, [] {
        if (ObjectFSM* machine = GameGUI::machine()) machine->SetStateByType<GUIStartGame>();
    });
}

}  // namespace game
