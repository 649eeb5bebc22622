// The row played as a player plays it, from the button's press: taps down the row until the
// poke reaches the night character (the night couple is pulled to its feet, and the story
// comes back into the row), taps to the end of the row until the last one falls (the hit cut
// goes back to the button), the next press back into the row where the bodies lie, and the
// last hits until the first person walks off: "finished" takes the story back to the button
// with the row done.
#include "game/props/Plug.h"
#include "game/scenes/CableScene2.h"
#include "tests/play/RowFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST_F(RowPlayTest, TapsPlayTheRowThroughTheNightAndHitCutsToItsEndAndBackToTheButton) {
    EnterRowFromTheButton();
    ASSERT_THAT(entered, ElementsAre("First Cable", "Button", "Row"));
    game::StupsController* row = Row();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->characters.size(), 10u);
    ASSERT_TRUE(RowReady()) << "the first person walks in and stands at the head of the row";
    EXPECT_EQ(row->activeCharacter(), row->At(0));

    // Down the row to the night character.
    const int night = row->IndexOf(row->nightCharacter());
    ASSERT_TRUE(PlayToward(
        night, [this] { return Ended("nightcouple"); }, 60))
        << Describe();
    ASSERT_TRUE(PlayNightCouple()) << "the night couple, and back";
    EXPECT_THAT(entered, ElementsAre("First Cable", "Button", "Row", "Night Couple", "Row"));
    game::StupsWaitState* wait = WaitState();
    EXPECT_TRUE(wait->nightEnded);

    // On to the end of the row: the last one is hit and falls.
    ASSERT_TRUE(PlayToward(
        9, [this] { return Ended("hit"); }, 60))
        << Describe();
    EXPECT_TRUE(wait->hitExecuted);
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Button"; }, 4));

    // The next press goes back to the row, where the knocked-down lie.
    PressButton();
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Row"; }, 3));
    EXPECT_TRUE(wait->cutFromHit);
    EXPECT_EQ(row->At(9)->queueEndAction(), "anim-lieslope");
    EXPECT_EQ(row->At(8)->queueEndAction(), "anim-lieedge-end");

    // Hit by hit back to the first person, who walks off: the row is done.
    ASSERT_TRUE(KnockDownInFront([this] { return Ended("finished"); }, 60)) << Describe();
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(IsLying(row->At(i))) << i;
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Button"; }, 4));
    EXPECT_THAT(endings,
                ElementsAre("stups", "nightcouple", "nightfinished", "hit", "stups", "finished"));
    auto* script = PropComponent<game::CableScene2>("Button/Script");
    EXPECT_TRUE(script->stupsFinished) << "the row's finished entrance";
    auto* knob = PropComponent<game::Plug>("Button/Knob");
    EXPECT_FALSE(knob->body()->isKinematic()) << "the knob can be pulled now";
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

}  // namespace
