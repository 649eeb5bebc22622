// The GUI screens as one machine over a small story scene loaded from files: the first
// start, the clock, time, input and music of each screen, pausing and resuming, level
// buttons, a finished story, and the hidden debug menu's five-finger hold.
#include <gmock/gmock.h>
#include <set>
#include <string>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/FrameTickManager.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/core/Progress.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GUILevels.h"
#include "game/gui/GUIPlay.h"
#include "game/gui/GUIStartGame.h"
#include "game/gui/GameGUI.h"
#include "game/gui/LevelButton.h"
#include "game/input/InputManager.h"
#include "game/localisation/Localization.h"
#include "support/EngineTest.h"

using engine::GameObject;
using game::GameScene;

namespace {

// The global objects with the GUI machine, started at the start screen.
constexpr const char* kBoot = R"({"objects": [
  {"name": "Game", "components": [{"class": "Game"}, {"class": "InputManager"}, {"class": "FrameTickManager"}]},
  {"name": "GUI", "components": [
     {"id": 1, "class": "ObjectFSM", "fields": {"startState": {"ref": 10}}},
     {"class": "GameGUI", "fields": {"loading": {"ref": 2}}}],
   "children": [
     {"id": 2, "name": "Loading"},
     {"name": "Start", "components": [{"id": 10, "class": "GUIStartGame"}]},
     {"name": "Play", "components": [{"class": "GUIPlay", "fields": {"pauseButton": {"ref": 3}}}],
      "children": [{"id": 3, "name": "Pause"}]},
     {"name": "Levels", "components": [{"class": "GUILevels", "fields": {
        "resumeButton": {"ref": 4}, "debugMenu": {"ref": 5}, "confirmDialog": {"ref": 6}}}],
      "children": [
        {"id": 4, "name": "Resume"},
        {"id": 5, "name": "Debug"},
        {"name": "Box", "active": false, "components": [{"id": 6, "class": "ConfirmDialog"}]},
        {"name": "Level0", "components": [{"class": "Button"}, {"class": "LevelButton", "fields": {"sceneId": 0, "image": {"ref": 20}, "frame": {"ref": 21}}}],
         "children": [{"name": "Picture", "components": [{"id": 20, "class": "Image"}]}, {"name": "Frame", "components": [{"id": 21, "class": "Image"}]}]},
        {"name": "Level1", "components": [{"class": "Button"}, {"class": "LevelButton", "fields": {"sceneId": 1, "image": {"ref": 22}, "frame": {"ref": 23}}}],
         "children": [{"name": "Picture", "components": [{"id": 22, "class": "Image"}]}, {"name": "Frame", "components": [{"id": 23, "class": "Image"}]}]},
        {"name": "Level2", "components": [{"class": "Button"}, {"class": "LevelButton", "fields": {"sceneId": 2, "image": {"ref": 24}, "frame": {"ref": 25}}}],
         "children": [{"name": "Picture", "components": [{"id": 24, "class": "Image"}]}, {"name": "Frame", "components": [{"id": 25, "class": "Image"}]}]}]}]}
]})";

// The story: three sub-scenes, all of them levels; the second hides the pause button.
constexpr const char* kMenuStory = R"({"objects": [
  {"name": "Story", "components": [
     {"id": 10, "class": "ObjectFSM"},
     {"class": "GameScene", "fields": {"subSceneFsm": {"ref": 10},
        "loadableScenes": [{"ref": 11}, {"ref": 12}, {"ref": 13}]}}],
   "children": [
     {"name": "A", "components": [{"id": 11, "class": "SubSceneState"}]},
     {"name": "B", "components": [{"id": 12, "class": "SubSceneState", "fields": {"_showPauseButton": false}}]},
     {"name": "C", "components": [{"id": 13, "class": "SubSceneState"}]}]}
]})";

// Works on one GUI machine and a three-level story, each loaded from a file written by the
// fixture. Tests set the progress before Boot(), then switch screens directly or through simulated
// keys and fingers, stepping frames by hand.
class GuiScreensTest : public EngineTest {
protected:
    // The reset comes first so that nothing from an earlier test reaches this one. Both scene
    // files must be in the temporary directory, the first data root listed, before Boot() loads
    // them.
    GuiScreensTest() {
        Reset();
        engine::DataPaths::SetRoots({dir.path(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
        engine::ProjectSettings::Reload();
        dir.Write("scenes/gui-boot.json", kBoot);
        dir.Write("scenes/scene.json", kMenuStory);
    }
    // Gives the statics and the data roots back, so that tests run afterwards don't look for files
    // in this test's temporary directory.
    ~GuiScreensTest() override {
        Reset();
        engine::ProjectSettings::Reload();
        testsupport::UseBuildData();
    }
    // All of this is static state that outlives a test. The time scale matters because several
    // tests end in the level menu, which leaves it at 0.
    static void Reset() {
        game::FrameTickManager::ResetToDefaults();
        GameScene::ResetToDefaults();
        game::Progress::ResetToDefaults();
        game::Localization::ResetToDefaults();
        game::GUIStartGame::sceneIdToLoad = -1;
        engine::Time::SetTimeScale(1);
    }
    // Three frames take the GUI from its start screen to the one the stored progress calls for:
    // play, or the level menu when the story is finished. Progress set after this call does not
    // change which one was chosen.
    void Boot() {
        engine::SceneManager::LoadScene("gui-boot");
        gui = game::GameGUI::machine();
        ASSERT_NE(gui, nullptr);
        runtime.StepFrames(3);
    }
    std::string Screen() const {
        auto* s = gui->currentState();
        return s ? s->classInfo().name : "none";
    }
    // The three sub-scenes share a class, so the object's name tells them apart. "none" covers a
    // story that isn't loaded as well as one without a current state.
    std::string SubScene() const {
        GameScene* story = GameScene::instance();
        auto* s = story ? story->subSceneFsm->currentState() : nullptr;
        return s ? s->gameObject()->name : "none";
    }
    // Paths start below the GUI root and have to exist, because no step of the lookup is checked.
    GameObject* Named(const char* path) {
        return engine::FindRootObject("GUI")->transform()->Find(path)->gameObject();
    }
    game::LevelButton* Level(const char* name) {
        return Named((std::string("Levels/") + name).c_str())->GetComponent<game::LevelButton>();
    }
    // The clock, time scale, input switch of the current screen, as one line.
    std::string Mood() const {
        // One string lets a single comparison cover all three switches, and a failure prints them
        // together, as in "clock off, time 0, input off". The time scale is cut to a whole number,
        // so this suits only scales such as 0 and 1.
        return std::string(game::FrameTickManager::frameLoopEnabled ? "clock on" : "clock off") +
               ", time " + std::to_string(static_cast<int>(engine::Time::timeScale())) +
               (game::Game::input()->inputEnabled ? ", input on" : ", input off");
    }

    testsupport::TempDir dir;
    engine::ScriptedInput input;
    // Set by Boot(), null before it.
    game::ObjectFSM* gui = nullptr;
};

// With no progress stored the story opens at level 0, sub-scene A.
TEST_F(GuiScreensTest, AFirstStartPlaysLevelZeroAndPauseAndResumeSetTheMoodOfEachScreen) {
    Boot();
    EXPECT_EQ(Screen(), "GUIPlay");
    EXPECT_EQ(SubScene(), "A");
    // The scene file leaves the loading object active, so it must have been hidden on the way to
    // play.
    EXPECT_FALSE(Named("Loading")->activeSelf());
    EXPECT_EQ(Mood(), "clock on, time 1, input on");
    EXPECT_TRUE(Named("Play/Pause")->activeSelf());
    // The pause button is compared in two sub-scenes: A shows it by default, while B has
    // _showPauseButton set to false. The frame after the change gives the play screen the chance
    // to notice the new sub-scene.
    GameScene::SetScene(1);
    runtime.StepFrame();
    EXPECT_FALSE(Named("Play/Pause")->activeSelf()) << "B hides the pause button";
    GameScene::SetScene(0);
    runtime.StepFrame();

    // In play, Escape pauses. The same key resumes from the level menu further down.
    input.KeyDown(engine::Key::Escape);
    runtime.StepFrame();
    input.KeyUp(engine::Key::Escape);
    EXPECT_EQ(Screen(), "GUILevels");
    EXPECT_EQ(Mood(), "clock off, time 0, input off");
    EXPECT_TRUE(Named("Levels/Resume")->activeSelf());

    // A sub-scene ending had switched input off when the pause came: it stays off.
    gui->SetStateByType<game::GUIPlay>();
    // Switched off while in play, just before the menu opens, so the menu has an "off" to
    // remember. Resuming must bring back that value and not simply switch input on.
    game::Game::input()->inputEnabled = false;
    gui->SetStateByType<game::GUILevels>();
    // This frame also separates the release of Escape above from the next press.
    runtime.StepFrame();
    input.KeyDown(engine::Key::Escape);
    runtime.StepFrame();
    input.KeyUp(engine::Key::Escape);
    EXPECT_EQ(Screen(), "GUIPlay");
    // Clock and time are running again, but input keeps the state it had before the pause.
    EXPECT_EQ(Mood(), "clock on, time 1, input off");
}

// Progress 2 makes C the level being played, so Level2 is the current level's button and Level0 is
// another one.
TEST_F(GuiScreensTest, TheCurrentLevelsButtonResumesAndAnotherReloadsTheStoryThere) {
    game::Progress::SetLevelProgress(2);
    Boot();
    EXPECT_EQ(SubScene(), "C") << "the stored progress";
    gui->SetStateByType<game::GUILevels>();
    // The reference turns false once its object is destroyed, which tells a resumed story from one
    // that was loaded again under the same name.
    engine::Ref<GameObject> storyBefore = engine::FindRootObject("Story");

    // No frame is stepped after this press: resuming switches the screen at once, while the reload
    // below needs frames to finish.
    Level("Level2")->OnButtonPress();
    EXPECT_EQ(Screen(), "GUIPlay");
    EXPECT_TRUE(storyBefore) << "resumed without a reload";

    gui->SetStateByType<game::GUILevels>();
    Level("Level0")->OnButtonPress();
    runtime.StepFrames(3);
    EXPECT_EQ(Screen(), "GUIPlay");
    EXPECT_EQ(SubScene(), "A");
    // The level asked for by the button was used once and cleared, so the next start follows the
    // stored progress again.
    EXPECT_EQ(game::GUIStartGame::sceneIdToLoad, -1);
    EXPECT_FALSE(storyBefore) << "the story scene was loaded afresh";
}

// With progress 1, levels 0 and 1 are reached (0 and 1 are not above 1) and level 2 is not. Level
// 1 is also the one being played.
TEST_F(GuiScreensTest, LevelButtonsShowWhatIsReachedAndTheLevelPlayedBlinks) {
    game::Progress::SetLevelProgress(1);
    Boot();
    ASSERT_EQ(SubScene(), "B");
    gui->SetStateByType<game::GUILevels>();
    runtime.StepFrame();
    struct Case {
        const char* name;
        bool reached;
    };
    for (const Case& c : {Case{"Level0", true}, Case{"Level1", true}, Case{"Level2", false}}) {
        game::LevelButton* b = Level(c.name);
        // A level not reached can't be pressed and has its picture switched off.
        EXPECT_EQ(b->button->interactable, c.reached) << c.name;
        EXPECT_EQ(b->image->enabled(), c.reached) << c.name;
    }
    // The level played blinks every tenth of a second of real time; the others stand still.
    std::set<float> playedScales, otherScales;
    // The game is paused here with a time scale of 0, so a blink that ran on game time would never
    // change. A set keeps each scale once, however many frames showed it.
    for (int frame = 0; frame < 30; ++frame) {
        runtime.StepFrame();
        playedScales.insert(Level("Level1")->frame->transform()->localScale().x);
        otherScales.insert(Level("Level0")->frame->transform()->localScale().x);
    }
    // A set is sorted, so the smaller blink scale comes first. Exactly two values means that the
    // frame jumps between them with no steps in between.
    EXPECT_THAT(playedScales, ::testing::ElementsAre(game::LevelButton::kBlinkScale, 1.0f));
    // A single value over all frames: this frame never changed size.
    EXPECT_THAT(otherScales, ::testing::ElementsAre(1.0f));
}

TEST_F(GuiScreensTest, AFinishedStoryOpensTheLevelMenuWithoutResume) {
    // The story's last level is 2, so 6 lies beyond it and counts as finished. SetLevelProgress()
    // keeps the number as given.
    game::Progress::SetLevelProgress(6);
    Boot();
    EXPECT_EQ(Screen(), "GUILevels");
    EXPECT_FALSE(Named("Levels/Resume")->activeSelf());
    // Escape resumes a paused story elsewhere, so this shows that without a story to resume the
    // key leaves the menu open.
    input.KeyDown(engine::Key::Escape);
    runtime.StepFrame();
    EXPECT_EQ(Screen(), "GUILevels") << "nothing to resume";
}

// Both the box and the menu listen for Escape, and one press must reach only the box. Otherwise a
// player who dismisses the question would also be thrown back into play.
TEST_F(GuiScreensTest, EscapeWithTheConfirmationBoxOpenDoesNotResume) {
    Boot();
    gui->SetStateByType<game::GUILevels>();
    auto* box = Named("Levels/Box")->GetComponent<game::ConfirmDialog>();
    // The callbacks are empty because only the box closing and the screen staying matter here.
    box->OpenDialog("menu_popup_quit?", true, "", true, {}, {});
    runtime.StepFrame();
    input.KeyDown(engine::Key::Escape);
    runtime.StepFrame();
    EXPECT_FALSE(box->isDialogActive()) << "Escape answered the box";
    EXPECT_EQ(Screen(), "GUILevels");
}

TEST_F(GuiScreensTest, FiveFingersHeldOverTwoSecondsOpenTheDebugMenuOnceAndCloseItAtOnce) {
    Boot();
    gui->SetStateByType<game::GUILevels>();
    GameObject* debug = Named("Levels/Debug");
    // The scene file has the debug object active, so this also checks that the level menu hides it
    // when opened.
    ASSERT_FALSE(debug->activeSelf());
    // Five separate finger ids, placed 50 apart from x = 100 to x = 300.
    for (int f = 0; f < 5; ++f) input.TouchDown(f, {100.0f + 50 * f, 100});
    // 1.9 seconds stays under the two-second hold, and the further 0.2 makes 2.1, just over it.
    // The menu has stopped game time, so the hold has to be counted on real time.
    runtime.StepSeconds(1.9f);
    EXPECT_FALSE(debug->activeSelf());
    runtime.StepSeconds(0.2f);
    EXPECT_TRUE(debug->activeSelf());
    // Longer than another whole hold, so a timer that simply started again would have closed the
    // menu by now.
    runtime.StepSeconds(3);
    EXPECT_TRUE(debug->activeSelf()) << "no second toggle until every finger is up";
    for (int f = 0; f < 5; ++f) input.TouchUp(f);
    // Frames with no finger down, which make the gesture ready to be used again.
    runtime.StepFrames(2);
    for (int f = 0; f < 5; ++f) input.TouchDown(f, {100.0f + 50 * f, 100});
    // One frame with five fingers is enough, because the menu is open this time.
    runtime.StepFrame();
    EXPECT_FALSE(debug->activeSelf()) << "closing needs no hold";
}

// The two exits differ only in the stored progress, which alone decides the screen that follows.
TEST_F(GuiScreensTest, ExitGameReloadsTheStoryAndAFinishedOneOpensTheLevelMenu) {
    game::Progress::SetLevelProgress(1);
    Boot();
    ASSERT_EQ(SubScene(), "B");
    // Taken before the exit, to prove that the B seen afterwards belongs to a new story object and
    // is not the old one left running.
    engine::Ref<GameObject> storyBefore = engine::FindRootObject("Story");
    GameScene::instance()->ExitGame();
    // The same number of frames as in Boot(), since leaving goes through the start screen's
    // loading again.
    runtime.StepFrames(3);
    EXPECT_FALSE(storyBefore) << "the story scene was loaded afresh";
    EXPECT_EQ(Screen(), "GUIPlay");
    EXPECT_EQ(SubScene(), "B") << "at the stored progress";

    game::Progress::SetLevelProgress(6);  // past the last level: the story is finished
    // The instance is asked for again because the first exit destroyed the earlier story, and a
    // pointer kept from before would be dangling.
    GameScene::instance()->ExitGame();
    runtime.StepFrames(3);
    EXPECT_EQ(Screen(), "GUILevels");
    EXPECT_FALSE(Named("Levels/Resume")->activeSelf()) << "nothing to resume";
}

}  // namespace
