// The couple by day (level 4) and the walkers played as a player plays them: both cables
// dragged until the men stand, a tap on a man in the meeting pose, a tap on the couple apart,
// the third walking up, the chain of three stepped left with a finger held beside it, the
// fourth plugging on and leaving through the door ("door-exit"). Screenshots of the chain.
#include "game/scenes/CouplePlugSceneState.h"
#include "game/scenes/WalkerChain.h"
#include "tests/play/RowFixture.h"

using ::testing::IsEmpty;

namespace {

class CouplePlayTest : public RowPlayTest {
protected:
    CouplePlayTest() : RowPlayTest(4, "level4_") {}
    static game::InteractiveObject* Figure(const std::string& path) {
        return PropComponent<game::InteractiveObject>(path);
    }
    void TapFigure(const game::InteractiveObject* f) {
        const engine::Rect r = f->screenRect();
        TapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    std::string Now(const std::string& path) { return Figure(path)->currentAction(); }
};

TEST_F(CouplePlayTest, LevelFourPlaysFromTheCablesToTheDoor) {
    const std::string day = "Couple By Day";
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.back(), day);
    auto* leftLegs =
        Figure(day + "/Left")->gameObject()->GetComponentInChildren<game::PuppetLegs>();
    ASSERT_NE(leftLegs, nullptr) << "the left man hangs as a puppet";
    ASSERT_TRUE(PullBothUntilStanding(day)) << "left " << leftLegs->currentStep;
    // Back to their drawings, the two meet and wait for a tap.
    ASSERT_TRUE(WaitFor([&] { return Now(day + "/Left") == "anim-cc-meet2-L-idle"; }, 4));
    TapFigure(Figure(day + "/Left"));
    ASSERT_TRUE(WaitFor([&] { return Now(day + "/Couple") == "anim-cc-seperated-idle"; }, 6));
    TapFigure(Figure(day + "/Couple"));
    // The third walks up, and the walkers follow.
    ASSERT_TRUE(WaitFor([&] { return !entered.empty() && entered.back() == "Walkers"; }, 12));
    EXPECT_EQ(engine::FindRootObject("Story")->transform()->Find(day + "/Left Cable"), nullptr)
        << "the cables fell away and went";
    auto* chain = engine::FindObjectOfType<game::WalkerChain>();
    ASSERT_TRUE(
        WaitFor([&] { return (chain = engine::FindObjectOfType<game::WalkerChain>()); }, 6));
    Wait(0.5f);
    Shoot("walkers_plugged");
    // A finger held left of the chain steps it left until the fourth meets it.
    finger.TouchDown(0, {6, kHeight / 2.0f});
    ASSERT_TRUE(WaitFor([&] { return chain->atFinalPosition; }, 8));
    finger.TouchUp(0);
    runtime.StepFrame(kFrame);
    ASSERT_TRUE(WaitFor([&] { return Ended("door-exit"); }, 30));
    EXPECT_EQ(endings.back(), "door-exit");
    ASSERT_TRUE(WaitFor([&] { return entered.back() == "Two Hands"; }, 3));
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), IsEmpty());
}

}  // namespace
