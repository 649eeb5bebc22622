// The story scene's manager: it holds the sub-scene machine and the sub-scenes in story
// order (a sub-scene's index is its level), jumps to a level after letting the sub-scenes'
// physics settle, and records the level reached in Progress. One per loaded story scene.
#pragma once
#include <functional>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Direction.h"

namespace game {

class AnimationManager;
class AtmoManager;
class CharacterManager;
class MainCamera;
class ObjectFSM;
class SubSceneState;

class GameScene : public engine::Component {
    ENGINE_CLASS(GameScene, engine::Component)
public:
    // Time scale while a jump lets the sub-scenes settle.
    static constexpr float kRelaxTimeScale = 10;

    // Designer-set: the sub-scene machine, and the sub-scenes in story order.
    engine::Ref<ObjectFSM> subSceneFsm;
    std::vector<engine::Ref<SubSceneState>> loadableScenes;

    // Index of the latest entered level; -1 when none (or after leaving for the start screen).
    static inline int lastEnteredScene = -1;
    // Left by scene scripts for the next sub-scene; every jump resets it.
    static inline Direction lastSceneDirection = Direction::None;

    // The live story scene manager, or null.
    static GameScene* instance();
    // Found among the loaded objects when the GameScene is created; null when there is none.
    static MainCamera* mainCamera();
    static AtmoManager* atmoManager();
    static AnimationManager* animationManager();
    // A scene without people has none, and needs none: no warning.
    static CharacterManager* characterManager();
    // True while a jump lets the sub-scenes settle: their entries record nothing.
    static bool isRelaxingPhysics();

    // Jumps to level `id` of loadableScenes: first every sub-scene with a settle time is
    // entered and run for it at time scale 10 (all of them, in list order), then the time
    // scale goes back to 1 and the level is entered, then `callback` runs. With nothing to
    // settle it all happens inside this call. A jump under way is replaced (its callback
    // never runs). Throws engine::Error when there is no GameScene, no machine, or no level
    // `id`.
    static void SetScene(int id, std::function<void()> callback = {});
    // Called by every sub-scene on entry: records the level and raises the progress.
    static void SceneEntered(SubSceneState* scene);
    // The index of the sub-scene in loadableScenes, or -1.
    int LevelOf(const SubSceneState* scene) const;
    // Forgets the level played, for the way back to the start screen.
    void ExitGame();

    // Start-up values of the static state (tests make one run per test).
    static void ResetToDefaults();

    static void Reflect(engine::Reflector<GameScene>& r);
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Jump(int id, std::function<void()> callback);
    void EndRelaxing();

    engine::RoutineHandle jump_;

    static inline engine::Ref<GameScene> instance_;
    static inline engine::Ref<MainCamera> mainCamera_;
    static inline engine::Ref<AtmoManager> atmoManager_;
    static inline engine::Ref<AnimationManager> animationManager_;
    static inline engine::Ref<CharacterManager> characterManager_;
    static inline bool isRelaxingPhysics_ = false;
};

}  // namespace game
