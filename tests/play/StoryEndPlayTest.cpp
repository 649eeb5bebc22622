// The end of the story played in one go, headless through the real renderer, as a player
// goes: the chain's second impact leads into the two pairs (its entrance is what lets the
// pairs work), both pairs plugged in lead to the two limp hands, one dropped on its mark
// leads to the light switch, the hand plugged in and two presses end the last scene, the
// credits roll, the level menu opens, and its last button plays the credits again.
#include <cstdlib>
#include "FinaleFixture.h"
#include "game/camera/MainCamera.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/Progress.h"
#include "game/gui/GUILevels.h"
#include "game/puppets/FromToPuppet.h"
#include "game/scenes/CableScene5.h"
#include "game/scenes/ChainState.h"
#include "game/scenes/HandSchalterState.h"
#include "game/scenes/PuppetTrigger.h"

using namespace engine;
using ::testing::Contains;
using ::testing::IsEmpty;

namespace {

class StoryEndPlayTest : public playtest::FinaleFixture {
protected:
    // True once the story has gone on from `subScene`, within `seconds`.
    bool LeftWithin(const std::string& subScene, float seconds) {
        return WaitFor([&] { return !entered.empty() && entered.back() != subScene; }, seconds);
    }
    // Pixels of the cable shadow's grey (#c6c6c5, neither ink nor paper) in a world rectangle.
    static int ShadowIn(const Image& image, Vec2 centre, Vec2 size) {
        return CountPixels(image, Screen(centre - size * 0.5f), Screen(centre + size * 0.5f),
                           [](Color32 c) {
                               return std::abs(c.r - 198) <= 6 && std::abs(c.g - 198) <= 6 &&
                                      std::abs(c.b - 197) <= 6;
                           });
    }

    void PlayTheChain() {
        auto* chain = PropComponent<game::ChainState>("Chain/Script/Chain Sequence");
        auto* figure = PropComponent<game::InteractiveObject>("Chain/Chained Figure");
        ASSERT_TRUE(chain && figure);
        auto puppet = [&] {
            return figure->gameObject()->GetComponentInChildren<game::FromToPuppet>();
        };
        ASSERT_TRUE(WaitFor([&] { return chain->counter == 1; }, 3)) << "the first impact";
        ASSERT_TRUE(WaitFor([&] { return puppet() != nullptr; }, 4)) << "the figure can be bent";
        // Bent back to the right until it lets go.
        const Vec2 body = Screen(In("Chain", {0.4f, -0.3f}));
        finger.TouchDown(0, body);
        runtime.StepFrame(playtest::kFrame);
        for (int i = 1; i <= 20; ++i) {
            finger.MoveTo(0, body + Vec2{4.0f * i, 0});
            runtime.StepFrame(playtest::kFrame);
        }
        finger.TouchUp(0);
        ASSERT_TRUE(WaitFor([&] { return chain->counter == 2; }, 7)) << "slid in again";
        ASSERT_TRUE(LeftWithin("Chain", 3)) << "the second impact ends it";
    }

    void PlayTheHandsAndFingers() {
        Wait(2.5f);  // gravity fades in
        Transform* hand = Prop("Hands and Fingers/Left Limp Hand");
        auto* trigger =
            hand ? hand->gameObject()->GetComponentInChildren<game::PuppetTrigger>() : nullptr;
        ASSERT_NE(trigger, nullptr);
        Drag({trigger->transform()->position().xy(), In("Hands and Fingers", {-2.4f, -2.2f})}, 6,
             0.4f);
        EXPECT_TRUE(trigger->ended) << "dropped on its mark";
        ASSERT_TRUE(LeftWithin("Hands and Fingers", 3));
    }
};

TEST_F(StoryEndPlayTest, FromTheChainToTheCreditsAndBackToThemFromTheLevelMenu) {
    game::Progress::SetLevelProgress(5);  // the two hands, the last level before the credits
    StartStory();
    Enter("Chain");
    PlayTheChain();
    ASSERT_EQ(entered.back(), "Two Pairs");

    auto* pairs = PropComponent<game::CableScene5>("Two Pairs/Script");
    ASSERT_NE(pairs, nullptr);
    EXPECT_TRUE(pairs->chainFinished) << "set by the entrance from the chain";
    Wait(1.5f);
    Image start = Shoot("end-two-pairs");
    EXPECT_GT(ShadowIn(start, In("Two Pairs", {-5.0f, -3.0f}), {1.6f, 0.5f}), 40)
        << "the left cable's shadow on the floor";
    EXPECT_GT(ShadowIn(start, In("Two Pairs", {2.2f, -3.0f}), {1.6f, 0.5f}), 40)
        << "the right one's";
    PlugPair("Left Pair", -3.6f);
    EXPECT_TRUE(game::MainCamera::isInverted()) << "the real entrance let the pair flip the view";
    PlugPair("Right Pair", 3.6f);
    ASSERT_TRUE(LeftWithin("Two Pairs", 3));
    ASSERT_EQ(entered.back(), "Hands and Fingers");

    PlayTheHandsAndFingers();
    ASSERT_EQ(entered.back(), "Light Switch");

    auto* lightSwitch = PropComponent<game::HandSchalterState>("Light Switch/Script/Hand Switch");
    ASSERT_NE(lightSwitch, nullptr);
    ASSERT_TRUE(WaitFor([&] { return lightSwitch->handEntered; }, 1));
    Wait(2.5f);  // the hand comes down and hangs
    PlugTheHandIn();
    ASSERT_TRUE(
        WaitFor([&] { return lightSwitch->finger->currentAction() == "anim-finger-puppet"; }, 3))
        << "the finger came out";
    Wait(0.5f);
    const Vec2 switchAt = In("Light Switch", {3.4f, 0.6f});
    Tap(switchAt);
    Wait(1.5f);
    Tap(switchAt);
    EXPECT_THAT(endings, Contains("endtitle"));
    EXPECT_EQ(game::Progress::levelProgress(), 6);

    ASSERT_TRUE(LeftWithin("Light Switch", 3));
    ASSERT_EQ(entered.back(), "The End");
    ASSERT_TRUE(LeftWithin("The End", 25)) << "the credits roll to their end";
    EXPECT_EQ(entered.back(), "Curtain");
    ASSERT_TRUE(WaitFor([] { return GuiScreen() == "GUILevels"; }, 2)) << "the level menu opens";
    EXPECT_TRUE(game::Progress::finished());

    // The last button of the menu plays the credits again.
    Wait(0.2f);  // the menu lays its buttons out
    Shoot("end-level-menu");
    Transform* buttons = game::GameGUI::instance()->transform()->Find("Menu/Levels");
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->childCount(), 7);
    TapWidget(buttons->GetChild(6)->gameObject());
    ASSERT_TRUE(WaitFor([] { return GuiScreen() == "GUIPlay"; }, 10))
        << "the story loads at level 6";
    Wait(0.5f);
    EXPECT_EQ(entered.back(), "The End");
    EXPECT_EQ(game::GameScene::lastEnteredScene, 6);
    Shoot("end-credits-again");
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
