// The finale of the story scene played headless through the real renderer: the two pairs
// plugged in one after the other (the picture flips with the first, both let go go on to the
// light switch), and the credits rolled to their end, after which the level menu opens, at
// once and on the next start.
#include "FinaleFixture.h"
#include "engine/core/Time.h"
#include "game/camera/MainCamera.h"
#include "game/core/Progress.h"
#include "game/gui/GUILevels.h"
#include "game/gui/GameGUI.h"
#include "game/props/Plug.h"
#include "game/scenes/CableScene5.h"

using namespace engine;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class FinaleTest : public playtest::FinaleFixture {
protected:
};

TEST_F(FinaleTest, TheTwoPairsPluggedInFlipThePictureAndGoOnToTheLightSwitch) {
    StartStory();
    Enter("Two Pairs");
    // As the chain's ending comes in.
    auto* script = PropComponent<game::CableScene5>("Two Pairs/Script");
    ASSERT_NE(script, nullptr);
    script->classInfo().FindMethod("SetChainFinished")->invoke(*script, true);
    Wait(1);
    const Vec2 leftSocket = In("Two Pairs", {-3.6f + 2.8f, -2.15f});
    const Vec2 rightSocket = In("Two Pairs", {3.6f + 2.8f, -2.15f});
    Image start = Shoot("two-pairs");
    EXPECT_FALSE(game::MainCamera::isInverted());
    EXPECT_GT(InkIn(start, In("Two Pairs", {-3.5f, -2.9f}), {0.6f, 0.5f}), 15) << "a plug";
    EXPECT_GT(InkIn(start, In("Two Pairs", {3.7f, -2.9f}), {0.6f, 0.5f}), 15) << "the other";
    EXPECT_LT(InkIn(start, leftSocket, {0.5f, 0.5f}), 10) << "the sockets are empty";

    PlugPair("Left Pair", -3.6f);
    EXPECT_TRUE(game::MainCamera::isInverted()) << "the first pair flips the picture";
    Image one = Shoot("one-pair");
    EXPECT_EQ(one.Pixel(20, 20).r, 0) << "the negative";
    EXPECT_GT(InkIn(one, leftSocket, {0.5f, 0.5f}, true), 25) << "the plug stands in its socket";
    EXPECT_THAT(endings, IsEmpty()) << "one pair is not enough";

    PlugPair("Right Pair", 3.6f);
    Image both = Shoot("both-pairs");
    EXPECT_GT(InkIn(both, rightSocket, {0.5f, 0.5f}, true), 25);
    EXPECT_THAT(endings, ElementsAre(""));
    Wait(2);
    EXPECT_EQ(entered.back(), "Hands and Fingers");
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

TEST_F(FinaleTest, TheCreditsRollToTheirEndAndTheLevelMenuOpensThenAndOnTheNextStart) {
    game::Progress::SetLevelProgress(
        6);  // the light switch's last press raised it past the last level
    StartStory();
    auto* end = PropComponent<game::SubSceneState>("The End");
    ASSERT_NE(end, nullptr);
    const int level = game::GameScene::instance()->LevelOf(end);
    ASSERT_GE(level, 0) << "the credits are a level of their own";
    game::GameScene::SetScene(level);
    Wait(1);
    ASSERT_EQ(entered.back(), "The End");
    Shoot("credits-title");
    EXPECT_THAT(ShownTexts(), ElementsAre("Loose Ends", "a small story by a small studio"));

    struct Entry {
        float at;
        std::vector<std::string> texts;
    };
    const Entry roll[] = {
        {5, {"Drawings, sounds, story and code: the Loose Ends team"}},
        {9,
         {"Made with free software",
          "SDL2 and SDL2_ttf (zlib) · Box2D (MIT) · OpenAL Soft (LGPL-2.0) · nlohmann/json (MIT)",
          "libsndfile, libcsv, cairo (LGPL-2.1) · FreeType (FTL) · HarfBuzz (MIT) · stb (MIT)"}},
        {13,
         {"Fonts and voices",
          "Comic Neue (SIL OFL 1.1) · Kiloji (BSD-3-Clause) · Droid Sans Fallback (Apache-2.0) · "
          "espeak-ng (GPL-3.0)"}},
        {17, {"Thank you for playing"}},
    };
    float now = 1;
    for (const Entry& e : roll) {
        Wait(e.at - now);
        now = e.at;
        SCOPED_TRACE(e.texts.front());
        EXPECT_EQ(ShownTexts(), e.texts);
        for (auto* text : FindObjectsOfType<ui::Text>())
            EXPECT_EQ(text->bitmap().missingGlyphs, 0) << text->text;
        if (e.at == 9) Shoot("credits-libraries");
    }
    EXPECT_THAT(endings, IsEmpty());

    Wait(6);  // past the last entry, the story is over
    EXPECT_THAT(endings, ElementsAre(""));
    EXPECT_THAT(entered, ElementsAre("First Cable", "The End", "Curtain"));
    Wait(1);
    EXPECT_EQ(GuiScreen(), "GUILevels") << "the level menu opens";
    EXPECT_TRUE(game::Progress::finished());
    Shoot("after-credits");

    // The next start reads the stored progress afresh and opens the menu again.
    game::Progress::ResetToDefaults();
    game::GameGUI::machine()->SetStateByType<game::GUIStartGame>();
    Wait(0.5f);
    EXPECT_EQ(GuiScreen(), "GUILevels");
    EXPECT_EQ(game::GameScene::lastEnteredScene, -1) << "no level to resume";
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
