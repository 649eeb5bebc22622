// Sub-scene endings and entrances: the switch with its input lock, delays on game time,
// count limits, endings without target, the entrance chosen, refusals and the two data errors.
#include <gmock/gmock.h>
#include <string>
#include <vector>
#include "SceneTestSupport.h"
#include "engine/core/Error.h"
#include "game/core/StoryEvents.h"

using game::SceneEnd;
using game::SubSceneState;
using ::testing::ElementsAre;

namespace {

using scenetest::Ending;

// Fixture with three sub-scenes, A, B and C, on one state machine. A test fills in the endings of
// the sub-scene it leaves and, if it wants an entrance, the starts of the one it reaches, then
// calls Enter and End. The outcome is read from the current state, the input flag, the counters
// and the journal.
class SubSceneEndingTest : public scenetest::SceneTest {
protected:
    SubSceneEndingTest() {
        MakeStory({"A", "B", "C"});
        a = scenes[0];
        b = scenes[1];
        c = scenes[2];
    }
    // The journal and log are cleared after the switch, so the entry of the starting sub-scene
    // never shows up in a test's expectations; they hold only what End() and later steps cause.
    void Enter(SubSceneState* s) {
        fsm->SetState(s);
        journal.clear();
        log.Clear();
    }
    SubSceneState *a, *b, *c;
};

TEST_F(SubSceneEndingTest, AnEndingWithoutDelaySwitchesInsideTheCallWithInputOffAndOnAgain) {
    a->endings = {Ending("default", b)};
    // The entrance belongs to the target: B holds it, keyed by the sub-scene that ended and the
    // name of its ending.
    AddStart(b, a, "default");
    std::vector<std::string> taken;
    // The event outlives this test and the listener writes to the local vector by reference, so it
    // has to be removed by its id before the vector goes out of scope.
    auto id = game::StoryEvents::OnEndingTaken().Add(
        [&](const std::string& from, const std::string& ending) {
            taken.push_back(from + ":" + ending);
        });
    Enter(a);

    // No frame is stepped after this call, so every check below sees what End() did before it
    // returned.
    a->End();
    game::StoryEvents::OnEndingTaken().Remove(id);

    EXPECT_EQ(Current(), "B");
    // The entrance comes after the target's own entry, once input is back.
    EXPECT_THAT(journal,
                ElementsAre("B enter (input off)", "B entrance from A 'default' (input on)"));
    EXPECT_TRUE(input->inputEnabled);
    EXPECT_FALSE(a->isEnding);
    EXPECT_EQ(a->endings[0].currentCount, 1);
    EXPECT_THAT(taken, ElementsAre("A:default"));
}

TEST_F(SubSceneEndingTest, ADelayedEndingKeepsInputOffForItsDelayOfGameTimeAndRefusesOthers) {
    a->endings = {Ending("slow", b, 1.0f), Ending("fast", c)};
    Enter(a);
    engine::Time::SetTimeScale(2);  // the delay is game time: half a second of frames

    a->End("slow");
    a->End("fast");  // another ending is already under way
    EXPECT_EQ(Current(), "A");
    EXPECT_FALSE(input->inputEnabled);
    EXPECT_TRUE(a->isEnding);
    EXPECT_EQ(a->endings[1].currentCount, 0) << "a refused ending is not counted";

    // At time scale 2 these frames add up to 0.9 of the delay of 1.0, just short of the switch;
    // the next 0.1 s brings the total to 1.1.
    runtime.StepSeconds(0.45f);
    EXPECT_EQ(Current(), "A");
    EXPECT_FALSE(input->inputEnabled) << "input stays off until the switch";
    runtime.StepSeconds(0.1f);
    EXPECT_EQ(Current(), "B");
    EXPECT_TRUE(input->inputEnabled);
    EXPECT_THAT(journal, ElementsAre("B enter (input off)"));
}

// A maxCount of 0 means no limit, so all three requests run; a maxCount of 2 lets the first two
// through and refuses the third.
struct CountCase {
    int maxCount;
    int runs;  // of three requests, separated by visits to B
};
// GoogleTest finds this overload by argument type and uses it to describe the parameter in its
// output.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << "maxCount " << c.maxCount;
}

class EndingCountTest : public SubSceneEndingTest,
                        public ::testing::WithParamInterface<CountCase> {};

TEST_P(EndingCountTest, MaxCountLimitsHowOftenAnEndingRunsAndARefusalLeavesInputOn) {
    a->endings = {Ending("default", b, 0, GetParam().maxCount)};
    b->endings = {Ending("back", a)};
    Enter(a);
    int runs = 0;
    for (int i = 0; i < 3; ++i) {
        a->End();
        // A refused request leaves A current, so only a real switch is counted and sent back.
        // Neither ending has a delay, so the whole round trip from A to B to A happens within one
        // pass without stepping a frame.
        if (Current() == "B") {
            ++runs;
            b->End("back");
        }
        EXPECT_EQ(Current(), "A");
        EXPECT_TRUE(input->inputEnabled);
        EXPECT_FALSE(a->isEnding);
    }
    EXPECT_EQ(runs, GetParam().runs);
    // With maxCount 1 the count stays at 1 after three requests: refusals do not raise it.
    EXPECT_EQ(a->endings[0].currentCount, GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(Limits, EndingCountTest,
                         ::testing::Values(CountCase{0, 3}, CountCase{1, 1}, CountCase{2, 2}));

TEST_F(SubSceneEndingTest, AnEndingWithoutTargetLocksInputForItsDelayAndRaisesNoEntrance) {
    a->endings = {Ending("wait", nullptr, 0.5f)};
    AddStart(a, a, "");  // would match any ending of A, were A entered through it
    Enter(a);

    a->End("wait");
    EXPECT_FALSE(input->inputEnabled);
    runtime.StepSeconds(0.45f);
    EXPECT_FALSE(input->inputEnabled);
    runtime.StepSeconds(0.1f);
    EXPECT_TRUE(input->inputEnabled);
    EXPECT_EQ(Current(), "A");
    EXPECT_THAT(journal, ::testing::IsEmpty()) << "no entry, no entrance";

    // The sub-scene stayed, and may end again.
    EXPECT_FALSE(a->isEnding);
    // The count reaches 2 straight after this call, with no frame stepped: an ending is counted
    // when it is accepted, not when its delay is over.
    a->End("wait");
    EXPECT_EQ(a->endings[0].currentCount, 2);
}

TEST_F(SubSceneEndingTest, TheEntranceIsTheFirstFromTheEndedSubSceneWithItsNameOrNone) {
    AddStart(b, c, "default");  // from another sub-scene
    AddStart(b, a, "other");
    AddStart(b, a, "");
    AddStart(b, a, "default");
    EXPECT_EQ(b->GetStartEvent(a, "other"), &b->starts[1]);
    // Entry 3 carries the exact name, yet entry 2 is returned: the order in the list decides, not
    // the closest match.
    EXPECT_EQ(b->GetStartEvent(a, "default"), &b->starts[2]) << "the catch-all comes first";
    EXPECT_EQ(b->GetStartEvent(c, "default"), &b->starts[0]);
    // A sub-scene that is listed, but under another ending name, gets null, and so does one that
    // is not listed at all.
    EXPECT_EQ(b->GetStartEvent(c, "other"), nullptr);
    EXPECT_EQ(b->GetStartEvent(b, "default"), nullptr);

    a->endings = {Ending("other", b)};
    Enter(a);
    a->End("other");
    EXPECT_THAT(journal,
                ElementsAre("B enter (input off)", "B entrance from A 'other' (input on)"));
}

TEST_F(SubSceneEndingTest, ADisabledEndingIsRefusedWithoutTrace) {
    // The delay makes the check sharper: had the ending been accepted, input would still be off
    // and isEnding still set right after the call.
    a->endings = {Ending("default", b, 0.5f)};
    a->endings[0].enabled = false;
    Enter(a);
    a->End();
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(input->inputEnabled);
    EXPECT_FALSE(a->isEnding);
    EXPECT_EQ(a->endings[0].currentCount, 0);
    EXPECT_TRUE(log.entries().empty());
}

struct ErrorCase {
    const char* name;
    bool withEndings;
    const char* endName;  // null: End() without a name
    const char* message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class EndingErrorTest : public SubSceneEndingTest,
                        public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(EndingErrorTest, BrokenDataRaisesTheFixedMessageAndChangesNothing) {
    const ErrorCase& p = GetParam();
    if (p.withEndings)
        a->endings = {Ending("next", b)};
    else
        a->endings.clear();
    Enter(a);
    try {
        if (p.endName)
            a->End(std::string(p.endName));
        else
            a->End();
        // FAIL() returns from the test, so the state checks below run only once the expected error
        // has been caught.
        FAIL() << "no error raised";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), p.message);
    }
    EXPECT_EQ(Current(), "A");
    EXPECT_TRUE(input->inputEnabled);
    EXPECT_FALSE(a->isEnding);
    // In the other case the endings list is empty, and indexing it would be undefined behaviour.
    if (p.withEndings) {
        EXPECT_EQ(a->endings[0].currentCount, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, EndingErrorTest,
    ::testing::Values(ErrorCase{"NoEndings", false, nullptr, "No Ending found"},
                      ErrorCase{"UnknownName", true, "stups", "Ending 'stups' not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SubSceneEndingTest, TheEndingAcceptedFirstOfSeveralIsTheOneThatRunsAfterItsWait) {
    // Two plugs connecting in one frame ask for two endings: only the first leads on.
    a->endings = {Ending("left", b, 0.2f), Ending("right", c, 0.1f)};
    Enter(a);
    a->End("left");
    a->End("right");
    runtime.StepSeconds(0.5f);
    EXPECT_EQ(Current(), "B");
    EXPECT_EQ(b->fsm.get(), fsm);
    EXPECT_FALSE(c->initialized) << "C was never entered";
}

TEST_F(SubSceneEndingTest, LeavingBeforeTheWaitRunsDropsTheEndingAndClearsIsEnding) {
    a->endings = {Ending("default", b, 1.0f)};
    Enter(a);
    a->End();
    fsm->SetState(c);  // a jump from the level menu, say
    EXPECT_FALSE(a->isEnding);
    // This is longer than the ending's delay of 1.0, so a wait that had survived the jump would
    // have moved the machine on to B by now.
    runtime.StepSeconds(1.5f);
    EXPECT_EQ(Current(), "C");
    EXPECT_FALSE(b->initialized);

    input->inputEnabled = true;  // the play screen gives input back after a jump
    // Without a delay the second End() switches inside the call, so the check needs no frames.
    a->endings[0].delay = 0;
    fsm->SetState(a);
    a->End();
    EXPECT_EQ(Current(), "B") << "the sub-scene ends again once re-entered";
}

TEST_F(SubSceneEndingTest, ADelayedEndingAskedOfAnInactiveSubSceneIsRefusedWithAWarning) {
    a->endings = {Ending("default", b, 0.5f)};
    Enter(c);
    a->End();  // its wait could never run: A is not the current sub-scene
    EXPECT_TRUE(input->inputEnabled);
    EXPECT_EQ(a->endings[0].currentCount, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ending 'default' has a delay"));
    // Twice the ending's delay, to show that no wait was left running.
    runtime.StepSeconds(1);
    EXPECT_EQ(Current(), "C");
}

TEST_F(SubSceneEndingTest, ScriptsFindTheirSubSceneAboveThemAndDataEndsItByName) {
    // The unwanted ending comes first and is the default, so arriving in B proves that the name
    // given was used.
    a->endings = {Ending("default", c), Ending("next", b)};
    Enter(a);
    // The script sits two levels below the sub-scene, so the lookup has to climb past the direct
    // parent.
    auto* props = engine::GameObject::Create("Props", a->transform());
    engine::Transform* script =
        engine::GameObject::Create("Script", props->transform())->transform();
    EXPECT_EQ(SubSceneState::Of(script), a);
    EXPECT_EQ(SubSceneState::Of(a), a);
    EXPECT_EQ(SubSceneState::Of(input), nullptr);

    const engine::MethodInfo* byName = engine::TypeOf<SubSceneState>().FindMethod("EndByName");
    ASSERT_NE(byName, nullptr);
    byName->invoke(*a, std::string("next"));
    EXPECT_EQ(Current(), "B");
}

}  // namespace
