/*
 * Gets the story running: makes sure the story scene is loaded, checks that it lists levels, then
 * jumps to the one LevelToStart picks.
 */
#include "game/core/StoryBootstrap.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/SceneManager.h"
#include "game/core/GameScene.h"
#include "game/core/LaunchOptions.h"
#include "game/core/Progress.h"

namespace game {

ENGINE_REGISTER(StoryBootstrap)

void StoryBootstrap::Reflect(engine::Reflector<StoryBootstrap>& r) {
    r.Field("storyScene", &StoryBootstrap::storyScene);
}

int StoryBootstrap::LevelToStart(int levelCount) {
    int level = LaunchOptions::level().value_or(Progress::levelProgress());
    // With 6 levels, a progress of 6 gives 5 and a requested -1 gives 0. The inner max keeps the
    // upper bound from falling below the lower one for an empty list, which std::clamp does not
    // allow.
    return std::clamp(level, 0, std::max(0, levelCount - 1));
}

void StoryBootstrap::Start() {
    if (!engine::SceneManager::IsSceneLoaded(storyScene))
        engine::SceneManager::LoadScene(storyScene, engine::LoadSceneMode::Additive);
    GameScene* scene = GameScene::instance();
    if (!scene) {
        engine::Log::Error("the story scene '" + storyScene + "' holds no GameScene");
        return;
    }
    if (scene->loadableScenes.empty()) {
        engine::Log::Error("the story scene '" + storyScene + "' lists no loadable sub-scenes");
        return;
    }
    GameScene::SetScene(LevelToStart(static_cast<int>(scene->loadableScenes.size())));
}

}  // namespace game
