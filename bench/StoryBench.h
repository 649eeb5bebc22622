// The story scene as the game loads it, for the benchmarks of one sub-scene: a headless
// 1280 x 720 picture, muted audio, preferences in a folder of the benchmark's own, started at
// a level and the named sub-scene entered.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MutedAudioDevice.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/SubSceneState.h"

namespace storybench {

// This build's data, with preferences and analytics in a folder of the benchmark's own
// (le-bench-<name> under the temporary folder), never the player's.
inline void UseBenchData(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path prefs = fs::temp_directory_path() / ("le-bench-" + name);
    fs::create_directories(prefs);
    engine::PlayerPrefs::UseFolder(prefs);
    engine::Analytics::UseFolder(prefs);
    engine::DataPaths::UseDefaultRoots(LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR);
    engine::ProjectSettings::Reload();
}

// The runtime as the app boots it, headless: a 1280 x 720 picture, muted audio, the story's
// statics reset and the boot scene loading (it loads the story on its first frames).
inline void BootHeadless(engine::Runtime& runtime, const char* bootScene = "boot") {
    runtime.GetOrAddSystem<engine::RenderSystem>(
        std::make_unique<engine::HeadlessBackend>(engine::PixelSize{1280, 720}));
    engine::AudioSystem::current().UseDevice(std::make_unique<engine::MutedAudioDevice>());
    game::GameScene::ResetToDefaults();
    game::FrameTickManager::ResetToDefaults();
    engine::SceneManager::LoadScene(bootScene);
}

// The sub-scene's object, entered; null when the story has no such sub-scene.
inline engine::Transform* EnterSubScene(engine::Runtime& runtime, const std::string& name,
                                        int level) {
    constexpr float kFrame = 1.0f / 60.0f;
    UseBenchData(name);
    BootHeadless(runtime);
    runtime.StepFrames(2, kFrame);
    game::GameScene::SetScene(level);
    runtime.StepFrames(10, kFrame);
    engine::Transform* root = engine::FindRootObject("Story")->transform()->Find(name);
    auto* subScene = root ? root->GetComponent<game::SubSceneState>() : nullptr;
    if (!subScene) return nullptr;
    game::GameScene::instance()->subSceneFsm->SetState(subScene);
    return root;
}

}  // namespace storybench
