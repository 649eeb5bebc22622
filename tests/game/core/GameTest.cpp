// Start-up: exactly one Game whatever scene comes first, what it publishes, and the small
// scene components of the bootstrap.
#include <gmock/gmock.h>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "game/core/CmdLineParser.h"
#include "game/core/FrameTickManager.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "support/EngineTest.h"

using namespace engine;
using game::FrameTickManager;
using game::Game;

namespace {

constexpr const char* kGameTemplate = R"({"root": {"name": "Game", "components": [
  {"class": "Game"}, {"class": "InputManager"}, {"class": "FrameTickManager"}]}})";

// The only data root is a temporary directory, so each scene and template comes from what a test
// has written. The roots are set before the project settings are reloaded, so that the reload runs
// with the new roots in force.
class GameTest : public EngineTest {
protected:
    GameTest() {
        DataPaths::SetRoots({dir.path()});
        ProjectSettings::Reload();
        FrameTickManager::ResetToDefaults();
        // The event is static and counts ticks from whichever clock raises them, so a second clock
        // would show up here.
        FrameTickManager::OnFrameTick().Add([this] { ++ticks; });
        dir.Write("templates/game.json", kGameTemplate);
        dir.Write("scenes/boot.json", R"({"objects": [{"name": "Boot", "components": [
          {"class": "EnsureGameInstance", "fields": {"gameTemplate": "templates/game.json"}}]}]})");
    }
    ~GameTest() override {
        FrameTickManager::ResetToDefaults();
        ProjectSettings::Reload();
    }
    testsupport::TempDir dir;
    int ticks = 0;
};

TEST_F(GameTest, TheFirstSceneMakesTheGameWhichPublishesItsInputManagerAndAsksFor60Fps) {
    SceneManager::LoadScene("boot");
    // The instance is there as soon as the load returns, before a frame has run.
    Game* game = Game::instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameObject()->name, "Game");
    EXPECT_EQ(Game::input(), game->GetComponent<game::InputManager>());
    EXPECT_EQ(Time::targetFrameRate(), 60);
    ASSERT_NE(FindRootObject("Boot"), nullptr) << "removed at the end of the frame";
    runtime.StepFrame();
    EXPECT_EQ(FindRootObject("Boot"), nullptr);
    EXPECT_EQ(Game::instance(), game);
}

TEST_F(GameTest, ALaterSceneWithEnsureGameInstanceMakesNoSecondGame) {
    SceneManager::LoadScene("boot");
    runtime.StepFrame();
    dir.Write("scenes/story.json", R"({"objects": [{"name": "Again", "components": [
      {"class": "EnsureGameInstance", "fields": {"gameTemplate": "templates/game.json"}}]}]})");
    // Additive leaves the first scene's game in place, so the second EnsureGameInstance meets a
    // running Game and just removes its own object.
    SceneManager::LoadScene("story", LoadSceneMode::Additive);
    runtime.StepFrame();
    EXPECT_EQ(FindObjectsOfType<Game>(true).size(), 1u);
    EXPECT_EQ(FindRootObject("Again"), nullptr);
}

TEST_F(GameTest, ASecondGameRemovesItselfAtOnceSoItsClockNeverTicks) {
    SceneManager::LoadScene("boot");
    Game* first = Game::instance();
    runtime.StepFrames(2);  // the clock ticked at once in frame 1
    // The first clock ticked in frame 1 and is next due in frame 6. The 2 frames before and the 3
    // below end at frame 5, so any tick counted would be the newcomer's.
    ticks = 0;
    dir.Write("scenes/other.json",
              R"({"objects": [{"template": "templates/game.json", "name": "Newcomer"}]})");
    SceneManager::LoadScene("other", LoadSceneMode::Additive);
    // The scene overrides the template's name, which tells the newcomer apart from the first
    // object, named Game.
    GameObject* newcomer = FindRootObject("Newcomer");
    ASSERT_NE(newcomer, nullptr);
    EXPECT_FALSE(newcomer->activeSelf());
    // Game precedes InputManager in the template and switches the object off when it wakes, so the
    // components after it never wake; the object itself is removed later.
    EXPECT_FALSE(newcomer->GetComponent<game::InputManager>()->wasAwoken());
    runtime.StepFrames(3);
    EXPECT_EQ(ticks, 0) << "only the first clock runs, and it is not due yet";
    EXPECT_EQ(FindRootObject("Newcomer"), nullptr);
    EXPECT_EQ(Game::instance(), first);
}

TEST_F(GameTest, EnsureGameInstanceWithoutATemplateSaysSo) {
    dir.Write("scenes/broken.json", R"({"objects": [{"name": "Boot", "components": [
      {"class": "EnsureGameInstance"}]}]})");
    SceneManager::LoadScene("broken");
    // The missing template is logged, not thrown, and the load goes on without a game.
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "EnsureGameInstance on 'Boot': gameTemplate is not set"));
    EXPECT_EQ(Game::instance(), nullptr);
}

TEST_F(GameTest, RealDeltaTimeOfTheFirstFrameIsTheWholeTimeSinceStartUp) {
    runtime.StepFrame(0.5f);  // before the game exists
    SceneManager::LoadScene("boot");
    runtime.StepFrame(0.25f);
    // 0.5 s passed before the game existed and 0.25 s in its first frame, together 0.75; in the
    // second frame the value is that frame's own length.
    EXPECT_FLOAT_EQ(Game::realDeltaTime(), 0.75f);
    Time::SetTimeScale(0);
    runtime.StepFrame(0.1f);
    EXPECT_FLOAT_EQ(Game::realDeltaTime(), 0.1f) << "real time runs while the game is paused";
}

TEST_F(GameTest, LoadFirstSceneRemovesItsObjectAndPersistAcrossScenesKeepsOneThroughLoads) {
    dir.Write("scenes/one.json", R"({"objects": [
      {"name": "Placeholder", "components": [{"class": "LoadFirstScene"}]},
      {"name": "Keeper", "children": [{"name": "Inner", "components": [{"class": "PersistAcrossScenes"}]}]},
      {"name": "Plain"}]})");
    dir.Write("scenes/two.json", R"({"objects": [{"name": "Next"}]})");
    SceneManager::LoadScene("one");
    runtime.StepFrame();
    EXPECT_EQ(FindRootObject("Placeholder"), nullptr);
    // The default load mode replaces the scene, so Plain, with nothing to keep it, goes while
    // Keeper stays.
    SceneManager::LoadScene("two");
    EXPECT_NE(FindRootObject("Keeper"), nullptr) << "a child takes its whole root along";
    EXPECT_EQ(FindRootObject("Plain"), nullptr);
    EXPECT_FALSE(game::CmdLineParser::HasArgument("-exhibition"));
}

TEST_F(GameTest, TheStandalonePlayersAreTheThreeDesktopOnesAndTheMouseIsWhatTheEngineReports) {
    const std::pair<PlatformKind, bool> kinds[] = {
        {PlatformKind::LinuxPlayer, true}, {PlatformKind::WindowsPlayer, true},
        {PlatformKind::OSXPlayer, true},   {PlatformKind::IPhonePlayer, false},
        {PlatformKind::Android, false},    {PlatformKind::WebGLPlayer, false},
        {PlatformKind::Other, false},
    };
    for (auto [kind, standalone] : kinds) {
        // Each kind is forced through the override, so every row can be checked on any machine.
        Platform::OverrideKind(kind);
        EXPECT_EQ(Game::platform(), kind);
        EXPECT_EQ(Game::platformIsStandalone(), standalone) << PlatformKindName(kind);
    }
    // An empty override hands the choice back to the platform really running, so the last kind of
    // the table does not leak into later tests.
    Platform::OverrideKind(std::nullopt);
    ScriptedInput input;
    input.SetMousePresent(false);
    EXPECT_FALSE(Game::useMouseInput());
    input.SetMousePresent(true);
    EXPECT_TRUE(Game::useMouseInput());
}

}  // namespace
