// The string table and the language switch, from the real data.
// BM_LoadStringTable: reading and parsing the resource "strings" (every language, every id).
// BM_SwitchLanguageWithMenuOpen: the level menu open over the story, the language switched
// between English and Japanese and one whole frame run (every label gets its text and font,
// the canvas pass remakes their bitmaps); headless render backend, muted audio.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include "bench/StoryBench.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MutedAudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/Progress.h"
#include "game/gui/GUILevels.h"
#include "game/gui/GameGUI.h"
#include "game/localisation/Localization.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

void UseBenchFolders() {
    storybench::UseBenchData("localisation");
}

void BM_LoadStringTable(benchmark::State& state) {
    Runtime runtime;
    UseBenchFolders();
    for (auto _ : state) {
        game::Localization::ResetToDefaults();
        benchmark::DoNotOptimize(game::Localization::languages().size());
    }
    game::Localization::ResetToDefaults();
}
BENCHMARK(BM_LoadStringTable)->Unit(benchmark::kMicrosecond);

void BM_SwitchLanguageWithMenuOpen(benchmark::State& state) {
    Runtime runtime;
    UseBenchFolders();
    runtime.GetOrAddSystem<RenderSystem>(std::make_unique<HeadlessBackend>(PixelSize{1280, 720}));
    AudioSystem::current().UseDevice(std::make_unique<MutedAudioDevice>());
    game::Localization::ResetToDefaults();
    game::GameScene::ResetToDefaults();
    game::Progress::ResetToDefaults();
    game::FrameTickManager::ResetToDefaults();
    SceneManager::LoadScene("boot");
    runtime.StepFrames(5);
    game::GameGUI::machine()->SetStateByType<game::GUILevels>();
    runtime.StepFrames(3);
    bool japanese = false;
    for (auto _ : state) {
        japanese = !japanese;
        game::Localization::SetCurrentLanguage(japanese ? "ja" : "en");
        runtime.StepFrame();
    }
    game::Localization::SetCurrentLanguage("en");
    game::Localization::ResetToDefaults();
}
BENCHMARK(BM_SwitchLanguageWithMenuOpen)->Unit(benchmark::kMillisecond);

}  // namespace
