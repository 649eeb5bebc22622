// The night couple played from the row: the poke reaches the night person, the two limp men
// are pulled by their cables step by step until both stand (a screenshot of them standing),
// and the story goes back into the row, where the chain goes on.
#include "game/camera/MainCamera.h"
#include "tests/play/RowFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST_F(RowPlayTest, TheNightCoupleIsPulledToItsFeetAndTheStoryGoesBackIntoTheRow) {
    EnterRowFromTheButton();
    ASSERT_TRUE(RowReady());
    game::StupsController* row = Row();
    ASSERT_TRUE(PlayToward(
        row->IndexOf(row->nightCharacter()), [this] { return Ended("nightcouple"); }, 60))
        << Describe();
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Night Couple"; }, 3));
    EXPECT_TRUE(game::MainCamera::isInverted()) << "night: white on black";
    auto* left = PropComponent<game::InteractiveObject>("Night Couple/Left");
    ASSERT_TRUE(
        WaitFor([left] { return left->currentAction() == "anim-cc-pulledguyL-puppet"; }, 1));
    Wait(0.5f);
    Shoot("night_couple_limp");
    // Ten steps each: both hang limp and far from their places at first.
    EXPECT_FALSE(Stands("Night Couple", "Left"));
    EXPECT_FALSE(Stands("Night Couple", "Right"));
    auto steps = [] {
        std::string out;
        for (const char* man : {"Left", "Right"}) {
            auto* f = PropComponent<game::InteractiveObject>(std::string("Night Couple/") + man);
            auto* legs = f->gameObject()->GetComponentInChildren<game::PuppetLegs>();
            out += std::string(man) + " " + (legs ? std::to_string(legs->currentStep) : "-") + " ";
        }
        return out;
    };
    // The last pull stands both: the men stand on their feet until the cut.
    ASSERT_TRUE(PullBothUntilStanding("Night Couple")) << steps();
    Shoot("night_couple_standing");
    ASSERT_TRUE(WaitFor([this] { return entered.back() == "Row"; }, 4));
    EXPECT_THAT(endings, ElementsAre("stups", "nightcouple", "nightfinished"));
    EXPECT_TRUE(WaitState()->nightEnded);
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

}  // namespace
