// The game's own GUI (the real game template and story scene), headless: the pause button
// opens the level menu, the language chooser switches every label at once.
#include <gmock/gmock.h>
#include <string>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/Progress.h"
#include "game/gui/GUIStartGame.h"
#include "game/gui/GameGUI.h"
#include "game/localisation/Localization.h"
#include "support/EngineTest.h"

using engine::GameObject;

namespace {

// Boots the real scenes at 1280 × 720 and plays them by taps, the way a player would. Boot loads
// the boot scene and steps frames until the start screen is over; from then on Screen names the
// current GUI state by its class, Find looks up widgets by their path below the GUI, and Tap
// presses them. Progress, entered scene and language are static, so Reset runs before the boot,
// which depends on them, and again after the test.
class RealGuiTest : public EngineTest {
protected:
    RealGuiTest() {
        Reset();
        engine::ProjectSettings::Reload();
        engine::RenderSystem::current().headless()->SetTargetSize({1280, 720});
        Boot();
    }
    // Starts the game and waits while the start screen lets the sub-scenes settle.
    void Boot() {
        engine::SceneManager::LoadScene("boot");
        gui = game::GameGUI::machine();
        // A state that is not there yet counts as still starting. The limit of 600 frames turns a
        // start that never finishes into a failed check on Screen instead of an endless loop.
        for (int frame = 0; frame < 600 && gui && (Screen() == "none" || Screen() == "GUIStartGame");
             ++frame)
            runtime.StepFrame();
        runtime.StepFrame();  // the screen's widgets start
    }
    ~RealGuiTest() override { Reset(); }
    // Clears what is held in memory. The restart test calls it between setting language and
    // progress and booting again, so stored values have to outlast it.
    static void Reset() {
        game::FrameTickManager::ResetToDefaults();
        game::GameScene::ResetToDefaults();
        game::Progress::ResetToDefaults();
        game::Localization::ResetToDefaults();
        game::GUIStartGame::sceneIdToLoad = -1;
    }
    std::string Screen() const {
        auto* s = gui ? gui->currentState() : nullptr;
        return s ? s->classInfo().name : "none";
    }
    GameObject* Find(const std::string& path) {
        engine::Transform* t = game::GameGUI::instance()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // A tap in the middle of a widget, in screen pixels.
    void Tap(GameObject* widget) {
        engine::Vec3 corners[4];
        widget->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 50) and
        // (300, 90) give (200, 70). The result is used directly as a screen position.
        engine::Vec2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        input.TouchDown(0, centre);
        // Press and release need a frame each; without this step both would fall into one frame.
        runtime.StepFrame();
        input.TouchUp(0);
        runtime.StepFrames(2);
    }

    engine::ScriptedInput input;
    game::ObjectFSM* gui = nullptr;
};

TEST_F(RealGuiTest, ThePauseButtonOpensTheLevelMenuAndTheLanguageChooserSwitchesEveryLabel) {
    ASSERT_EQ(Screen(), "GUIPlay");
    GameObject* pause = Find("Play/Pause");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->activeInHierarchy());
    Tap(pause);
    ASSERT_EQ(Screen(), "GUILevels");

    // The pointer is kept across the language change, so the label that is already there has to
    // change its text; a rebuilt menu would not pass.
    auto* quitLabel = Find("Menu/Quit/Label")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(quitLabel->text, "Quit");
    Tap(Find("Menu/Language"));
    ASSERT_TRUE(Find("Menu/Languages")->activeSelf());
    Tap(Find("Menu/Languages/Choices/de"));
    EXPECT_EQ(game::Localization::currentLanguage(), "de");
    EXPECT_EQ(quitLabel->text, "Beenden");
    EXPECT_EQ(Find("Menu/Language/Label")->GetComponent<engine::ui::Text>()->text, "Deutsch");
    Tap(Find("Menu/Languages/Close"));
    EXPECT_FALSE(Find("Menu/Languages")->activeSelf());
}

TEST_F(RealGuiTest, ALevelButtonReloadsTheStoryAtItsLevelAndTheCurrentOneResumes) {
    // Set after the boot, so level 0 is the one being played while level 1 is already unlocked.
    game::Progress::SetLevelProgress(1);
    ASSERT_EQ(Screen(), "GUIPlay");
    ASSERT_EQ(game::GameScene::lastEnteredScene, 0) << "started before the progress was set";
    Tap(Find("Play/Pause"));
    ASSERT_EQ(Screen(), "GUILevels");
    engine::Transform* buttons = Find("Menu/Levels")->transform();
    ASSERT_EQ(buttons->childCount(), 7) << "one button per level of the story";
    // Watches the story's root object: it stays true if the level merely resumes and turns false
    // once the scene is loaded again.
    engine::Ref<GameObject> story = engine::FindRootObject("Story");
    // The child index is the level number, so this is the level that is running.
    Tap(buttons->GetChild(0)->gameObject());
    EXPECT_EQ(Screen(), "GUIPlay") << "the level being played resumes";
    EXPECT_TRUE(story) << "without a reload";

    Tap(Find("Play/Pause"));
    Tap(buttons->GetChild(1)->gameObject());
    // A reload passes through the start screen again, so it is waited for under the same frame
    // limit as in Boot.
    for (int frame = 0; frame < 600 && Screen() == "GUIStartGame"; ++frame) runtime.StepFrame();
    EXPECT_EQ(Screen(), "GUIPlay");
    EXPECT_EQ(game::GameScene::lastEnteredScene, 1);
    EXPECT_FALSE(story) << "the story scene was loaded afresh";
    Tap(Find("Play/Pause"));
    // Progress is 1, so level 5 is out of reach and the tap leaves the menu open. The buttons
    // fetched before the reload still serve, since the GUI outlives the story scene.
    Tap(buttons->GetChild(5)->gameObject());
    EXPECT_EQ(Screen(), "GUILevels") << "a level beyond the progress is locked";
}

// A new start of the game: the stored language labels every text; a finished story opens
// the level menu without a level to resume.
TEST_F(RealGuiTest, TheLanguageAndAFinishedStorySurviveARestart) {
    game::Localization::SetCurrentLanguage("ja");
    // The story's seven levels count from 0, so 6 is the last one.
    game::Progress::SetLevelProgress(6);
    // Removes everything from the topmost object down, not just the GUI, so that Boot starts the
    // game from nothing.
    for (auto* root : engine::FindObjectsOfType<game::GameGUI>(true)) engine::DestroyImmediate(root->gameObject()->transform()->root()->gameObject());
    Reset();
    Boot();
    // The same Boot that led to GUIPlay in the other tests ends here, because there is no level to
    // go on with.
    EXPECT_EQ(Screen(), "GUILevels");
    EXPECT_FALSE(Find("Menu/Resume")->activeSelf());
    EXPECT_EQ(Find("Menu/Quit/Label")->GetComponent<engine::ui::Text>()->text, "終了");
}

}  // namespace
