// The row's knock-downs: the hit on the last one standing, the falls onto the bodies in
// front and their impacts, the tempo of later hits, a tap while someone falls, and the
// first person walking away (the row re-forms before a knock-down, the sub-scene ends
// after one).
#include "tests/game/scenes/RowFixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class RowHitTest : public RowTest {
protected:
    // The chain stopped at the second-to-last, as every chain down the row does.
    void ToTheSecondToLast() {
        WaitForTheRow();
        Pose(7);
        Tap(At(9));
        ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(8) && Ready(); }));
    }
    bool Lying(int i) const { return At(i)->queueEndAction().rfind("anim-lie", 0) == 0; }
};

TEST_F(RowHitTest, TheRowTopplesBodyByBodyEachLandingOnTheOneInFront) {
    ToTheSecondToLast();
    RecordStarts();
    Tap(At(9));  // 8 hits 9: nobody in front of 9, it falls onto the slope
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(7) && Ready(); }));
    EXPECT_THAT(started[9], ElementsAre("anim-stupsrelaxed", "anim-stupsrelaxed-fall-lieslope",
                                        "anim-lieslope"));
    EXPECT_THAT(endings, ElementsAre("hit"));
    Tap(At(8));  // one more in front of 8: it falls onto 9's edge; its impact leaves 9 be
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(6) && Ready(); }));
    EXPECT_THAT(started[8], Contains("anim-stupsrelaxed-fall-lieedge"));
    EXPECT_EQ(At(8)->queueEndAction(), "anim-lieedge");
    EXPECT_THAT(started[9], ElementsAre("anim-stupsrelaxed", "anim-stupsrelaxed-fall-lieslope",
                                        "anim-lieslope"));
    Tap(At(7));  // every later one falls flat, and the one in front reacts to its landing
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(5) && Ready(); }));
    EXPECT_THAT(started[7], Contains("anim-stupsrelaxed-fall-lieflat"));
    EXPECT_THAT(started[8], Contains("anim-lieedge-impact"));
    EXPECT_EQ(At(8)->queueEndAction(), "anim-lieedge-end");
    Tap(At(6));
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(4) && Ready(); }));
    EXPECT_THAT(started[7], Contains("anim-lieflat-impact"));
    EXPECT_EQ(At(7)->queueEndAction(), "anim-lieflat-end");
    for (int i = 6; i <= 9; ++i) EXPECT_TRUE(Lying(i)) << i;
    EXPECT_FALSE(Lying(5));
    EXPECT_THAT(endings, ElementsAre("hit")) << "the hit cut once";
    EXPECT_EQ(At(4)->sortingOrder(), 0) << "the active one in front";
    EXPECT_EQ(At(9)->sortingOrder(), -5);
}

TEST_F(RowHitTest, TheFirstHitResetsTheTempoAndLaterLandingsCountItUpToTwoOnly) {
    ToTheSecondToLast();
    wait->speed = 2;
    row->SetLastTouched(At(9));  // aimed without a tap, which would slow the tempo anyway
    ASSERT_TRUE(
        WaitFor([this] { return At(8)->currentAction() == "anim-stupstense-hit-2-stupstense"; }));
    EXPECT_EQ(wait->speed, 0) << "the first hit since the row formed";
    EXPECT_TRUE(wait->hitExecuted);
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(7); }));
    EXPECT_EQ(wait->speed, 1);
    for (int target : {8, 7, 6}) {
        ASSERT_TRUE(WaitFor([this] { return Ready(); }));
        row->SetLastTouched(At(target));
        ASSERT_TRUE(WaitFor([this, target] { return row->activeCharacter() == At(target - 2); }));
    }
    EXPECT_EQ(wait->speed, 2) << "no faster than the fastest hit";
}

TEST_F(RowHitTest, ATapWhileTheVictimFallsWaitsForTheHitterToFinish) {
    ToTheSecondToLast();
    // The one behind stands tense already: it is ready as soon as the hit lands.
    At(7)->StartActionImmediately("anim-stupstense");
    runtime.StepFrame(kFrame);
    Tap(At(9));
    ASSERT_TRUE(
        WaitFor([this] { return At(9)->currentAction() == "anim-stupsrelaxed-fall-lieslope"; }));
    Tap(At(9));
    EXPECT_EQ(row->lastTouched(), nullptr) << "the falling one counts as lying";
    Tap(At(8));  // at once: 8 is still finishing its hit
    EXPECT_EQ(row->lastTouched(), At(8));
    bool hitterBusyAtTheNextHit = false;
    ASSERT_TRUE(WaitFor([&] {
        const bool hitting = At(7)->currentAction().find("-hit-") != std::string::npos;
        if (hitting) hitterBusyAtTheNextHit = At(8)->currentAction() != "anim-stupsrelaxed";
        return hitting;
    }));
    EXPECT_FALSE(hitterBusyAtTheNextHit) << "the next hit waits until its victim stands still";
}

TEST_F(RowHitTest, TheFirstPersonWalksOffAndTheRowReformsAheadOfItInItsNewFacing) {
    WaitForTheRow();
    const engine::Rect first = At(0)->screenRect();
    const engine::Vec2 behind{first.x - 40, first.y + first.height / 2};
    TapAt(behind);  // tense: it relaxes first
    ASSERT_TRUE(WaitFor([this] { return Ready(); }));
    EXPECT_EQ(At(0)->queueEndAction(), "anim-stupsrelaxed");
    EXPECT_FALSE(wait->hasLeft);
    TapAt(behind);
    EXPECT_TRUE(wait->hasLeft);
    ASSERT_TRUE(WaitFor([this] { return rowMachine->currentState() == approach; }));
    EXPECT_EQ(game::GameScene::lastSceneDirection, game::Direction::Left);
    EXPECT_EQ(row->dir, game::Direction::Left);
    EXPECT_LT(At(1)->transform()->position().x, At(0)->transform()->position().x);
    WaitForTheRow();
    EXPECT_FALSE(wait->hasLeft);
    EXPECT_NEAR(At(1)->transform()->position().x, At(0)->transform()->position().x - 2.25f, 1e-3);
    EXPECT_EQ(At(4)->lookDir(), game::Direction::Right) << "the turned one faces against the row";
    EXPECT_THAT(endings, IsEmpty());
}

TEST_F(RowHitTest, AfterTheHitCutTheRowResumesLyingAndTheLastHitEndsItWhenTheFirstWalksOff) {
    ToTheSecondToLast();
    Tap(At(9));
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(7) && Ready(); }));
    wait->ImmediateHitNext();  // the way back from the button
    EXPECT_TRUE(wait->cutFromHit);
    EXPECT_EQ(At(9)->queueEndAction(), "anim-lieslope");
    EXPECT_EQ(At(8)->queueEndAction(), "anim-lieedge-end");
    for (int i = 4; i <= 7; ++i) EXPECT_EQ(At(i)->queueEndAction(), "anim-lieflat-end") << i;
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(1) && Ready(); }));
    EXPECT_TRUE(Lying(3)) << "the cut-from-hit one knocked down the one in front";
    Tap(At(2));
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(0) && Ready(); }));
    Tap(At(1));  // nobody behind the first: it hits and walks off
    ASSERT_TRUE(WaitFor([this] { return endings.size() == 2; }, 30));
    EXPECT_THAT(endings, ElementsAre("hit", "finished"));
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(Lying(i)) << i;
    EXPECT_EQ(game::GameScene::lastSceneDirection, game::Direction::Left);
    EXPECT_EQ(rowMachine->currentState(), wait) << "no new row after a knock-down";
}

}  // namespace
