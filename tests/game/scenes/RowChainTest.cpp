// The row's chain reaction: the row formed ahead of the first person, aiming by taps, the
// tempo of the pokes, the stops (the one facing the other way, the second-to-last), turning
// toward a target behind, and the night cut at the end of the display frame.
#include "tests/game/scenes/RowFixture.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Matching is by substring and keeps order and repeats, so "-poke-" picks
// "anim-stupstense-poke-1-stupstense" out of a person's recorded names but leaves
// "anim-stupsrelaxed-passive-2-stupstense".
std::vector<std::string> Only(const std::vector<std::string>& names, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (n.find(part) != std::string::npos) out.push_back(n);
    return out;
}

TEST_F(RowTest, TheRowFormsAheadOfTheWalkAndTheFirstStandsAtItsHead) {
    WaitForTheRow();
    ASSERT_EQ(row->characters.size(), 10u);
    EXPECT_EQ(row->dir, game::Direction::Right) << "no direction left by the story: right";
    const float head = At(0)->transform()->position().x;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // 2.25 is the spacing MakePerson gives the roots, so person 9 stands 20.25 units ahead of
        // the head.
        EXPECT_NEAR(At(i)->transform()->position().x, head + 2.25f * static_cast<float>(i), 1e-3);
        EXPECT_EQ(At(i)->lookDir(), i == 4 ? game::Direction::Left : game::Direction::Right);
    }
    EXPECT_EQ(row->activeCharacter(), At(0));
    EXPECT_EQ(At(0)->queueEndAction(), "anim-stupstense");
    // The order falls by one per place away from the active person: 0 for the active one, -3 for
    // the one three places on.
    EXPECT_EQ(At(0)->sortingOrder(), 0);
    EXPECT_EQ(At(3)->sortingOrder(), -3);
}

TEST_F(RowTest, PokesGetFasterDownTheRowAndTheOneFacingTheOtherWayStopsThem) {
    WaitForTheRow();
    // Recording starts only once the row stands, so the lists hold the names of the chain and none
    // from the forming.
    RecordStarts();
    // Person 7 lies beyond the turned person 4, so the chain has to break off before it reaches
    // its target.
    Tap(At(7));
    EXPECT_EQ(row->lastTouched(), At(7));
    // Being active is not enough: Ready() also waits until the poked person is no longer busy and
    // no target is left further on.
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(4) && Ready(); }));
    EXPECT_EQ(row->lastTouched(), nullptr) << "the chain stopped at the turned one";
    EXPECT_EQ(wait->speed, 0);
    EXPECT_EQ(At(4)->queueEndAction(), "anim-stupstense");
    // The tempo: 0, 1, 2 and no faster; each poked one staggers at the tempo of its poke.
    std::vector<std::string> pokes;
    // Going through the persons in row order gives the pokes in chain order, since 0 to 3 poke
    // once each: 0 on 1 at tempo 0, 1 on 2 at 1, then 2 on 3 and 3 on 4 both at 2.
    for (int i = 0; i < 4; ++i)
        for (const std::string& n : Only(started[static_cast<size_t>(i)], "-poke-"))
            pokes.push_back(n);
    EXPECT_THAT(
        pokes,
        ElementsAre("anim-stupstense-poke-0-stupstense", "anim-stupstense-poke-1-stupstense",
                    "anim-stupstense-poke-2-stupstense", "anim-stupstense-poke-2-stupstense"));
    EXPECT_THAT(Only(started[3], "-passive-"),
                ElementsAre("anim-stupsrelaxed-passive-2-stupstense"));
    EXPECT_THAT(Only(started[4], "-passive-"),
                ElementsAre("anim-stupsrelaxed-passive-2-stupstense"));

    // A new tap down the row: the turned one turns first, then pokes on slowly again.
    Tap(At(5));
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(5) && Ready(); }));
    EXPECT_THAT(started[4], Contains("anim-stupstense-turn-stupstense"));
    // The lists still run from the first tap, so this single poke also proves that person 4 had
    // not poked before. Its tempo is 0 because the stop reset the speed.
    EXPECT_THAT(Only(started[4], "-poke-"), ElementsAre("anim-stupstense-poke-0-stupstense"));
    EXPECT_EQ(At(4)->lookDir(), game::Direction::Right);
}

TEST_F(RowTest, TappingTheActiveAimsInFrontTappingALyingOneDoesNothing) {
    WaitForTheRow();
    At(9)->StartActionImmediately("anim-lieflat");
    runtime.StepFrame(kFrame);
    Tap(At(9));
    EXPECT_EQ(row->lastTouched(), nullptr) << "the lying cannot be aimed at";
    Tap(At(0));
    EXPECT_EQ(row->lastTouched(), At(1)) << "the active one: the one in front of it";
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(1) && Ready(); }));
}

TEST_F(RowTest, ATargetBehindTurnsTheActiveAndTheChainRunsBackOneFacingPersonAtATime) {
    WaitForTheRow();
    Tap(At(3));
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(3) && Ready(); }));
    Tap(At(1));
    // Person 2 still faces right, toward person 3, so the poke from 3 reaches it from the front
    // and the chain stops one short of the target, 1.
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(2) && Ready(); }));
    EXPECT_EQ(At(3)->lookDir(), game::Direction::Left) << "turned toward the target";
    // The one poked from the front faces the other way: the chain waits for a new tap.
    EXPECT_EQ(row->lastTouched(), nullptr);
    Tap(At(1));
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(1) && Ready(); }));
    EXPECT_EQ(At(2)->lookDir(), game::Direction::Left);
}

TEST_F(RowTest, TheSecondToLastAlwaysStopsTheChainAndOnlyANewTapReachesTheLast) {
    WaitForTheRow();
    // Starting at 7 passes over the turned person 4, which Pose also turns along the row, and the
    // night character, so the only stop left before 9 is person 8.
    Pose(7);
    Tap(At(9));
    ASSERT_TRUE(WaitFor([this] { return row->activeCharacter() == At(8) && Ready(); }));
    EXPECT_EQ(row->lastTouched(), nullptr);
    EXPECT_TRUE(endings.empty());
    Tap(At(9));
    ASSERT_TRUE(WaitFor([this] { return At(9)->queueEndAction() == "anim-lieslope"; }));
    EXPECT_TRUE(wait->hitExecuted);
    EXPECT_THAT(endings, ElementsAre("hit")) << "the hit-cut one fell";
}

TEST_F(RowTest, TheNightCutComesAtTheEndOfTheFrameOfThePokeOnTheNightCharacter) {
    for (bool shortLine : {false, true}) {
        SCOPED_TRACE(shortLine ? "short row" : "long row");
        endings.clear();
        WaitForTheRow();
        row->shortLine = shortLine;
        const int night = shortLine ? 5 : 6;
        EXPECT_EQ(row->nightCharacter(), At(night));
        // The cut of the first pass would block the one in the second, as both use the same row,
        // so the flag is cleared again.
        wait->nightEnded = false;
        Pose(night - 1);
        // It starts as true so that the test fails if the poke event never arrives; the handler
        // sets it to false only if no ending was recorded by then.
        bool endedWithinThePoke = true;
        const engine::EventId id =
            row->OnAnimationEvent.Add([&](game::Character* c, const std::string& e) {
                if (e == "action-stups" && c == At(night - 1))
                    endedWithinThePoke = !endings.empty();
            });
        // The target is two places past the night character (8 in the long row, 7 in the short),
        // so stopping there with no target left is the work of the cut.
        Tap(At(night + 2));
        ASSERT_TRUE(WaitFor([this] { return !endings.empty(); }));
        // The handler holds references to locals of this pass, so it has to go before they do.
        row->OnAnimationEvent.Remove(id);
        EXPECT_FALSE(endedWithinThePoke) << "not while the poke lands";
        EXPECT_THAT(endings, ElementsAre("nightcouple"));
        EXPECT_EQ(row->activeCharacter(), At(night));
        EXPECT_EQ(row->lastTouched(), nullptr);
    }
}

TEST_F(RowTest, TheNightCutHappensOnceAndTheJumpResumesFromTheCutFromNightOne) {
    WaitForTheRow();
    // Asking the row for the index keeps the test independent of the row's length.
    const int night = row->IndexOf(row->nightCharacter());
    Pose(night - 1);
    Tap(At(night + 1));
    ASSERT_TRUE(WaitFor([this] { return !endings.empty(); }));
    wait->ImmediateStupsJump();
    game::Character* k = row->cutFromNightCharacter();
    // No frame runs between the jump and these checks, so the poke and the facing, person 4's
    // included, are set by the call itself.
    EXPECT_EQ(k->currentAction(), "anim-direct-poke-stupstense");
    for (const auto& ref : row->characters) EXPECT_EQ(ref->lookDir(), row->dir);
    ASSERT_TRUE(WaitFor([this] { return Ready(); }));
    // The same poke on the night character is played again without clearing nightEnded; this time
    // the chain goes on to the tapped person behind the cut.
    Pose(night - 1);
    Tap(At(night + 1));
    ASSERT_TRUE(
        WaitFor([this, night] { return row->activeCharacter() == At(night + 1) && Ready(); }));
    EXPECT_THAT(endings, ElementsAre("nightcouple")) << "once per life of the row";
}

TEST_F(RowTest, ImmediateHitNextBeforeAnyHitDoesNothing) {
    WaitForTheRow();
    std::vector<std::string> before;
    for (const auto& ref : row->characters) before.push_back(ref->queueEndAction());
    wait->ImmediateHitNext();
    std::vector<std::string> after;
    for (const auto& ref : row->characters) after.push_back(ref->queueEndAction());
    // All ten are compared with no frame in between, so a change could only come from the call.
    // After a hit the same call lays people down and sets cutFromHit.
    EXPECT_EQ(after, before);
    EXPECT_FALSE(wait->cutFromHit);
}

}  // namespace
