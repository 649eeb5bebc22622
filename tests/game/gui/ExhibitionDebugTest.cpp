// Exhibition mode and the debug menu on the GUI machine over a small story loaded from files:
// the idle restart at level 0 (only once someone has played, on real time, in the paused
// menu with a confirmation box open too), the persisted switch, and the debug toggles.
#include <gmock/gmock.h>
#include <string>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/Progress.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/DebugMenu.h"
#include "game/gui/ExhibitionMode.h"
#include "game/gui/GUILevels.h"
#include "game/gui/GUIStartGame.h"
#include "game/gui/GameGUI.h"
#include "game/localisation/Localization.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::ui::Toggle;
using game::ExhibitionMode;
using game::GameScene;
using ::testing::HasSubstr;

namespace {

// A toggle named as its value, in a group, bound to a debug menu method with itself.
std::string DebugToggle(int id, const std::string& name, int group, const char* method) {
    // The id goes in twice, as the toggle's own id and as the event's argument, so the menu method
    // is handed the toggle that changed. Target 30 is the id of the DebugMenu in Boot().
    // DebugToggle(41, "1", 31, ...) gives toggle 41 named "1" in group 31, passing itself to the
    // method.
    return R"({"name": ")" + name + R"(", "components": [{"id": )" + std::to_string(id) +
           R"(, "class": "Toggle", "fields": {"group": {"ref": )" + std::to_string(group) +
           R"(}, "onValueChanged": [{"target": {"ref": 30}, "method": ")" + method +
           R"(", "arg": {"ref": )" + std::to_string(id) + "}}]}}]}";
}

// The global objects: the GUI machine with exhibition mode on its root, a level menu with
// a confirmation box and the debug panel (progress toggles "0", "1", "2", "9", "x"; the
// exhibition pair).
std::string Boot() {
    // The refs tie the pieces together by id: the machine starts in state 10, the level menu knows
    // panel 5 and box 6, and the debug menu knows groups 31 and 32. The toggles' own refs must
    // match these numbers, so an id changed here has to change in every ref to it. Box and panel
    // start inactive.
    return R"({"objects": [
  {"name": "Game", "components": [{"class": "Game"}, {"class": "InputManager"}, {"class": "FrameTickManager"}]},
  {"name": "GUI", "components": [
     {"id": 1, "class": "ObjectFSM", "fields": {"startState": {"ref": 10}}},
     {"class": "GameGUI"}, {"class": "ExhibitionMode"}],
   "children": [
     {"name": "Start", "components": [{"id": 10, "class": "GUIStartGame"}]},
     {"name": "Play", "components": [{"class": "GUIPlay"}]},
     {"name": "Levels", "components": [{"class": "GUILevels", "fields": {
        "debugMenu": {"ref": 5}, "confirmDialog": {"ref": 6}}}],
      "children": [
        {"name": "Box", "active": false, "components": [{"id": 6, "class": "ConfirmDialog"}]},
        {"id": 5, "name": "Debug", "active": false, "components": [{"id": 30, "class": "DebugMenu",
           "fields": {"progressGroup": {"ref": 31}, "exhibitionModeGroup": {"ref": 32}}}],
         "children": [
           {"name": "Progress", "components": [{"id": 31, "class": "ToggleGroup", "fields": {"allowSwitchOff": true}}],
            "children": [)" +
           DebugToggle(40, "0", 31, "OnProgressToggle") + "," +
           DebugToggle(41, "1", 31, "OnProgressToggle") + "," +
           DebugToggle(42, "2", 31, "OnProgressToggle") + "," +
           DebugToggle(43, "9", 31, "OnProgressToggle") + "," +
           DebugToggle(44, "x", 31, "OnProgressToggle") + R"(]},
           {"name": "Exhibition", "components": [{"id": 32, "class": "ToggleGroup", "fields": {"allowSwitchOff": true}}],
            "children": [)" +
           DebugToggle(50, "True", 32, "OnExhibitionModeToggle") + "," +
           DebugToggle(51, "False", 32, "OnExhibitionModeToggle") + R"(]}]}]}]}
]})";
}

// The order of loadableScenes gives the level numbers that the tests rely on: A is 0, B is 1 and C
// is 2. The highest valid progress for this story is therefore 2.
constexpr const char* kStory = R"({"objects": [
  {"name": "Story", "components": [
     {"id": 10, "class": "ObjectFSM"},
     {"class": "GameScene", "fields": {"subSceneFsm": {"ref": 10},
        "loadableScenes": [{"ref": 11}, {"ref": 12}, {"ref": 13}]}}],
   "children": [
     {"name": "A", "components": [{"id": 11, "class": "SubSceneState"}]},
     {"name": "B", "components": [{"id": 12, "class": "SubSceneState"}]},
     {"name": "C", "components": [{"id": 13, "class": "SubSceneState"}]}]}
]})";

// Each test sets the progress and the switch first, then calls StartGame(), then drives input and
// time by hand. Results are read back by name, through Screen() and SubScene(), so a failure
// prints which screen or sub-scene was found.
class ExhibitionDebugTest : public EngineTest {
protected:
    // Starts from a clean state even if an earlier test left something behind. The two scene files
    // go into the temporary directory, which is listed as the first data root, and must be written
    // before StartGame() loads them.
    ExhibitionDebugTest() {
        Reset();
        engine::DataPaths::SetRoots({dir.path(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
        engine::ProjectSettings::Reload();
        dir.Write("scenes/gui-boot.json", Boot());
        dir.Write("scenes/scene.json", kStory);
    }
    // Undoes what the constructor set up, so that later tests in the same process get default
    // statics and the build's data again rather than this test's temporary directory.
    ~ExhibitionDebugTest() override {
        Reset();
        engine::ProjectSettings::Reload();
        testsupport::UseBuildData();
    }
    // These values are static and outlive a single test. A sceneIdToLoad of -1 means that no level
    // has been asked for. The time scale is put back because a test may end in the paused menu,
    // where it is 0.
    static void Reset() {
        game::FrameTickManager::ResetToDefaults();
        GameScene::ResetToDefaults();
        game::Progress::ResetToDefaults();
        game::Localization::ResetToDefaults();
        ExhibitionMode::ResetToDefaults();
        game::GUIStartGame::sceneIdToLoad = -1;
        engine::Time::SetTimeScale(1);
    }
    // Call this after the progress is set, since that decides the sub-scene the story opens in.
    // The three frames give the start screen time to load the story and hand over to play. A
    // failed assertion here leaves only this helper, not the calling test.
    void StartGame() {
        engine::SceneManager::LoadScene("gui-boot");
        gui = game::GameGUI::machine();
        ASSERT_NE(gui, nullptr);
        runtime.StepFrames(3);
    }
    // Identifies the screen by its class name, as every state of the GUI machine has a class of
    // its own. Needs gui, so StartGame() must have run.
    std::string Screen() const {
        auto* s = gui->currentState();
        return s ? s->classInfo().name : "none";
    }
    // Uses the object's name because A, B and C share one class, SubSceneState. Gives "none" both
    // when no story is loaded and when its machine has no current state.
    std::string SubScene() const {
        GameScene* story = GameScene::instance();
        auto* s = story ? story->subSceneFsm->currentState() : nullptr;
        return s ? s->gameObject()->name : "none";
    }
    // The path is relative to the GUI root object and must exist, since the result of each step is
    // used unchecked.
    GameObject* Named(const std::string& path) {
        return engine::FindRootObject("GUI")->transform()->Find(path)->gameObject();
    }
    Toggle* ToggleAt(const std::string& path) {
        return Named("Levels/Debug/" + path)->GetComponent<Toggle>();
    }
    // The panel is opened through the level menu's shortcut, D with the right Shift held. The menu
    // gets one frame as the current screen before the keys go down, and the keys are released
    // again so that they can't toggle the panel a second time later.
    void OpenDebugMenu() {
        gui->SetStateByType<game::GUILevels>();
        runtime.StepFrame();
        input.KeyDown(engine::Key::RightShift);
        input.KeyDown(engine::Key::D);
        runtime.StepFrame();
        input.KeyUp(engine::Key::D);
        input.KeyUp(engine::Key::RightShift);
        runtime.StepFrame();
        ASSERT_TRUE(Named("Levels/Debug")->activeSelf());
    }
    // Some seconds of the game left alone, in steps of a tenth.
    void Idle(float seconds) { runtime.StepSeconds(seconds, 0.1f); }

    testsupport::TempDir dir;
    engine::ScriptedInput input;
    // Null until StartGame() has loaded the GUI scene.
    game::ObjectFSM* gui = nullptr;
};

// Starts in C, level 2, so that a restart shows as a change to A.
TEST_F(ExhibitionDebugTest, IdleAfterATouchRestartsAtLevelZeroAndWaitsForTheNextTouch) {
    ExhibitionMode::SetModeEnabled(true);
    game::Progress::SetLevelProgress(2);
    // Puts the mouse somewhere before the first frame, so the test also shows that a starting
    // position other than the origin isn't taken for a visitor.
    input.MouseMove({300, 200});
    StartGame();
    ASSERT_EQ(SubScene(), "C");
    Idle(150);
    EXPECT_EQ(SubScene(), "C") << "nobody has touched it since start-up";

    input.TouchDown(0, {100, 100});
    runtime.StepFrame();
    input.TouchUp(0);
    // Brackets the limit from both sides: after 98 seconds the story still stands at C, and the 2
    // more below bring the idle time to 100, where the restart must have happened.
    Idle(98);
    EXPECT_EQ(SubScene(), "C");
    Idle(2);
    EXPECT_EQ(Screen(), "GUIPlay");
    EXPECT_EQ(SubScene(), "A") << "restarted at the first level";
    // The requested level has been used up, so a later start would not be sent to level 0 again by
    // a leftover request.
    EXPECT_EQ(game::GUIStartGame::sceneIdToLoad, -1);

    Idle(150);
    EXPECT_EQ(SubScene(), "A") << "no second restart without a touch";
    // Leaves A first, as a restart from A to A could not be told from no restart at all.
    GameScene::SetScene(1);
    input.MouseMove({320, 200});  // a mouse moved without a click counts
    runtime.StepFrame();
    Idle(100);
    EXPECT_EQ(SubScene(), "A");
}

// Progress 1 starts the story in B, which again differs from the restart's target A.
TEST_F(ExhibitionDebugTest, TheRestartRunsInThePausedMenuAndAnswersAnOpenBoxNo) {
    ExhibitionMode::SetModeEnabled(true);
    game::Progress::SetLevelProgress(1);
    StartGame();
    ASSERT_EQ(SubScene(), "B");
    gui->SetStateByType<game::GUILevels>();
    ASSERT_EQ(engine::Time::timeScale(), 0) << "the menu pauses the game";
    auto* box = Named("Levels/Box")->GetComponent<game::ConfirmDialog>();
    int confirmed = 0, cancelled = 0;
    // The two callbacks count the answers, so the test can tell a box that was answered No from
    // one that was merely hidden.
    box->OpenDialog("menu_popup_quit?", true, "", true, [&] { ++confirmed; }, [&] { ++cancelled; });
    // The visitor's touch is made while the game is paused, so both noticing it and counting the
    // idle time have to work with a time scale of 0.
    input.MouseMove({50, 60});
    runtime.StepFrame();
    Idle(100);
    EXPECT_EQ(Screen(), "GUIPlay");
    EXPECT_EQ(SubScene(), "A");
    EXPECT_FALSE(box->isDialogActive()) << "the next visitor finds no question waiting";
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
}

// ResetToDefaults() drops the value held in memory but not the stored one, so calling it and then
// asking again stands in for a new run of the program.
TEST_F(ExhibitionDebugTest, TheSwitchIsKeptInThePreferencesAndOnlyOneMeansOn) {
    EXPECT_FALSE(ExhibitionMode::modeEnabled()) << "off by default";
    ExhibitionMode::SetModeEnabled(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ExhibitionMode::kPrefsKey), 1);
    ExhibitionMode::ResetToDefaults();
    EXPECT_TRUE(ExhibitionMode::modeEnabled()) << "read back from the store";
    // The last value, -1, stays in the store, so the mode is still off for the second half of the
    // test.
    for (int stored : {0, 2, -1}) {
        engine::PlayerPrefs::SetInt(ExhibitionMode::kPrefsKey, stored);
        ExhibitionMode::ResetToDefaults();
        EXPECT_FALSE(ExhibitionMode::modeEnabled()) << stored;
    }

    // Off: no restart however long it idles after a touch.
    game::Progress::SetLevelProgress(2);
    StartGame();
    input.TouchDown(0, {100, 100});
    runtime.StepFrame();
    input.TouchUp(0);
    // Twice the 100 seconds that bring a restart when the mode is on.
    Idle(200);
    EXPECT_EQ(SubScene(), "C");
}

// Covers both directions: first the panel picks its toggles from the stored values, then switching
// a toggle writes the value back.
TEST_F(ExhibitionDebugTest, TheDebugMenuShowsTheStoredValuesAndItsTogglesSetThem) {
    game::Progress::SetLevelProgress(2);
    ExhibitionMode::SetModeEnabled(true);
    StartGame();
    OpenDebugMenu();
    for (const char* name : {"0", "1", "2", "9", "x"})
        EXPECT_EQ(ToggleAt(std::string("Progress/") + name)->isOn(), std::string(name) == "2") << name;
    EXPECT_TRUE(ToggleAt("Exhibition/True")->isOn());
    EXPECT_FALSE(ToggleAt("Exhibition/False")->isOn());
    // Exactly one error is expected, from the toggle "x" while the panel matches names to the
    // progress. The other names, "9" included, are numbers and raise nothing at this point.
    EXPECT_THAT(log.Messages(engine::LogLevel::Error),
                ::testing::ElementsAre(HasSubstr("'GUI/Levels/Debug/Progress/x' is not named with a level number")));
    // Cleared so that each case below sees only the messages it caused itself.
    log.Clear();

    // One toggle to switch on, the progress expected afterwards, and part of the expected message,
    // or null if nothing may be logged.
    struct Case {
        const char* toggle;
        int progress;
        const char* logged;
    };
    // The rows build on each other, so their order matters. Progress starts at 2 and goes down to
    // 1 and 0. "9" then raises it from 0 to the last level, 2, and "x" must leave that 2 alone.
    const Case cases[] = {
        {"1", 1, nullptr},  // lowers the progress
        {"0", 0, nullptr},
        {"9", 2, "the story has no level 9; the progress is set to its last, 2"},
        {"x", 2, "is not named with a level number"},
    };
    using engine::LogLevel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        // Switching one toggle on also switches off the one that was on in the group. The checks
        // below show that this second change neither moves the progress nor logs anything.
        ToggleAt(std::string("Progress/") + c.toggle)->SetIsOn(true);
        EXPECT_EQ(game::Progress::levelProgress(), c.progress);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(game::Progress::kPrefsKey), c.progress);
        if (c.logged)
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged) || log.Contains(LogLevel::Error, c.logged));
        else
            EXPECT_TRUE(log.entries().empty());
        log.Clear();
    }

    // The values are checked both in memory and in the store, as the next run reads only the
    // store.
    ToggleAt("Exhibition/False")->SetIsOn(true);
    EXPECT_FALSE(ExhibitionMode::modeEnabled());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ExhibitionMode::kPrefsKey), 0);
    EXPECT_FALSE(ToggleAt("Exhibition/True")->isOn()) << "one of the pair";
    ToggleAt("Exhibition/True")->SetIsOn(true);
    EXPECT_TRUE(ExhibitionMode::modeEnabled());

    // Closed, the progress rises in play; opened again, the panel shows it.
    Named("Levels/Debug")->SetActive(false);
    // The "x" case left the progress at 2, so 1 is a change that the panel can only show by
    // reading the value again when it is activated.
    game::Progress::SetLevelProgress(1);
    Named("Levels/Debug")->SetActive(true);
    EXPECT_TRUE(ToggleAt("Progress/1")->isOn());
    EXPECT_FALSE(ToggleAt("Progress/2")->isOn());
}

}  // namespace
