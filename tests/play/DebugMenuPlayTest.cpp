// The game's own hidden debug panel, headless through the real renderer: right Shift + D
// in the level menu opens it over the menu, its last progress toggle unlocks the credits'
// level, its exhibition switch turns exhibition mode on, and a device then left alone in
// the level menu after the credits restarts the story at its first level.
#include "FinaleFixture.h"
#include "engine/input/Key.h"
#include "engine/ui/Toggle.h"
#include "game/core/Progress.h"
#include "game/gui/ExhibitionMode.h"

using namespace engine;
using ::testing::IsEmpty;

namespace {

class DebugMenuPlayTest : public playtest::FinaleFixture {
protected:
    DebugMenuPlayTest() { game::ExhibitionMode::ResetToDefaults(); }
    ~DebugMenuPlayTest() override {
        game::ExhibitionMode::SetModeEnabled(false);
        game::ExhibitionMode::ResetToDefaults();
    }
    static GameObject* Gui(const std::string& path) {
        Transform* t = game::GameGUI::instance()->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    void ShiftD() {
        finger.KeyDown(Key::RightShift);
        finger.KeyDown(Key::D);
        runtime.StepFrame(playtest::kFrame);
        finger.KeyUp(Key::D);
        finger.KeyUp(Key::RightShift);
        runtime.StepFrame(playtest::kFrame);
    }
    static bool On(const std::string& toggle) {
        return Gui("Menu/Debug/" + toggle)->GetComponent<ui::Toggle>()->isOn();
    }
};

TEST_F(DebugMenuPlayTest, ItUnlocksTheCreditsAndSwitchesOnTheRestartOfAnIdleDevice) {
    game::Progress::SetLevelProgress(2);
    StartStory();
    TapWidget(Gui("Play/Pause"));
    ASSERT_EQ(GuiScreen(), "GUILevels");
    ShiftD();
    ASSERT_TRUE(Gui("Menu/Debug")->activeSelf()) << "right Shift + D opens the hidden panel";
    Shoot("debug-menu");
    EXPECT_TRUE(On("Progress/2")) << "the stored progress";
    EXPECT_FALSE(On("Progress/6"));
    EXPECT_TRUE(On("Exhibition/False")) << "off by default";

    TapWidget(Gui("Menu/Debug/Progress/6"));
    EXPECT_EQ(game::Progress::levelProgress(), 6);
    TapWidget(Gui("Menu/Debug/Exhibition/True"));
    EXPECT_TRUE(game::ExhibitionMode::modeEnabled());
    EXPECT_FALSE(On("Exhibition/False")) << "one of the pair";
    ShiftD();
    ASSERT_FALSE(Gui("Menu/Debug")->activeSelf()) << "and closes it again";

    // The credits' level is open now; that tap is the last input.
    TapWidget(Gui("Menu/Levels")->transform()->GetChild(6)->gameObject());
    ASSERT_TRUE(WaitFor([] { return GuiScreen() == "GUIPlay"; }, 10));
    ASSERT_TRUE(WaitFor([&] { return !entered.empty() && entered.back() == "The End"; }, 1));

    // Nobody touches it: the credits end in the level menu, and 99 s after the tap the story
    // starts again at its first level for the next visitor.
    float idle = 0;
    bool menuShown = false;
    while (idle < 110 && !(menuShown && GuiScreen() == "GUIPlay")) {
        menuShown = menuShown || GuiScreen() == "GUILevels";
        runtime.StepFrame(playtest::kFrame);
        idle += playtest::kFrame;
    }
    EXPECT_TRUE(menuShown) << "the credits ended in the level menu";
    EXPECT_NEAR(idle, 99, 1) << "restarted after the reset time";
    Wait(0.5f);
    EXPECT_EQ(entered.back(), "Run");
    EXPECT_EQ(game::GameScene::lastEnteredScene, 0);
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
