// The animation clock: its cadence against the engine's frames, fast forward, pausing,
// time scales and manual stepping.
#include <gmock/gmock.h>
#include <string>
#include <vector>
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/FrameTickManager.h"
#include "support/EngineTest.h"

using namespace engine;
using game::FrameTickManager;
using ::testing::ElementsAre;

namespace {

// Every raised tick is recorded as the number of the engine frame it came in, and TicksOver turns
// those numbers into offsets the tests can compare. The clock's settings and subscribers are
// static, so they outlive a clock object and are reset on both sides of each test.
class FrameTickTest : public EngineTest {
protected:
    FrameTickTest() {
        FrameTickManager::ResetToDefaults();
        FrameTickManager::OnFrameTick().Add([this] { tickFrames.push_back(Time::frameCount()); });
    }
    // The subscriber added in the constructor captures this, so the reset has to drop it before
    // the fixture is gone.
    ~FrameTickTest() override { FrameTickManager::ResetToDefaults(); }

    FrameTickManager* StartClock() {
        clock = GameObject::Create("Clock")->AddComponent<FrameTickManager>();
        return clock;
    }
    // Frames (counted from now) in which a tick was raised during the next `frames` frames.
    std::vector<int> TicksOver(int frames, float frameSeconds = 1 / 60.f) {
        tickFrames.clear();
        // Read before stepping, so the first frame stepped counts as 1, not 0.
        int first = Time::frameCount();
        runtime.StepFrames(frames, frameSeconds);
        std::vector<int> out;
        for (int f : tickFrames) out.push_back(f - first);
        return out;
    }

    FrameTickManager* clock = nullptr;
    std::vector<int> tickFrames;
};

TEST_F(FrameTickTest, At60FramesPerSecondTicksComeEveryFifthFrameStartingAtOnce) {
    StartClock();
    // A tick lasts 1/12 s, which is 5 frames of 1/60 s, so after frame 1 the next ones fall in
    // frames 6, 11, 16 and 21.
    EXPECT_THAT(TicksOver(21), ElementsAre(1, 6, 11, 16, 21)) << "first tick in the first frame";
    EXPECT_EQ(FrameTickManager::lastFrameTickTime(), Time::time());
    // The first tick counts like the rest, so tick time is 5/12 s although the first and last tick
    // are only 4/12 s apart.
    EXPECT_EQ(FrameTickManager::time(), 5.0 * FrameTickManager::deltaTime());
}

TEST_F(FrameTickTest,
       EachTickComesInTheFirstFrameAtLeastATickAfterTheLastAndNeverInTwoFramesRunning) {
    struct Case {
        float frameSeconds;
        std::vector<int> ticks;  // over 9 frames
    };
    const Case cases[] = {
        {1 / 30.f, {1, 4, 7}},                    // 3 frames of 1/30 s make 1/12 s
        {1 / 36.f, {1, 4, 7}},                    // 3 frames of 1/36 s: a tick's time, rounded down
        {1 / 12.f, {1, 2, 3, 4, 5, 6, 7, 8, 9}},  // exactly one tick's time per frame
        {1 / 5.f, {1, 2, 3, 4, 5, 6, 7, 8, 9}},   // slower frames: the rate drops to theirs
        {1 / 40.f, {1, 5, 9}},                    // 4 frames: 0.1 s, after 3 frames only 0.075 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame time " + std::to_string(c.frameSeconds));
        // The reset drops the fixture's subscriber along with the settings, so it is added again.
        // The old clock object is destroyed below so that two clocks never raise the static event
        // side by side.
        FrameTickManager::ResetToDefaults();
        FrameTickManager::OnFrameTick().Add([this] { tickFrames.push_back(Time::frameCount()); });
        if (clock) DestroyImmediate(clock->gameObject());
        runtime.StepFrame();
        StartClock();
        EXPECT_EQ(TicksOver(9, c.frameSeconds), c.ticks);
    }
}

TEST_F(FrameTickTest, TickTimeAdvancesByExactlyOneTickWhateverTheLateness) {
    StartClock();
    TicksOver(4, 1 / 5.f);  // every frame is 2.4 ticks late
    // Four frames of 0.2 s raise four ticks: tick time reads 4/12 s, about 0.33, while the game
    // clock below reads 0.8. Lost ticks are not made up for.
    EXPECT_EQ(FrameTickManager::time(), 4.0 * FrameTickManager::deltaTime());
    EXPECT_NEAR(FrameTickManager::lastFrameTickTime(), 0.8, 1e-6) << "game time, not schedule";
}

TEST_F(FrameTickTest, OnFrameTickComesBeforeOnLateFrameTickWithTheSubscribersTheTickBeganWith) {
    std::vector<std::string> calls;
    EventId lateA = FrameTickManager::OnLateFrameTick().Add([&] { calls.push_back("late A"); });
    FrameTickManager::OnFrameTick().Add([&] {
        calls.push_back("tick");
        // The size is 1 only in the first tick, where "tick" was just pushed; the second tick's
        // push makes it 3.
        if (calls.size() == 1) {
            // Changes made during a tick count from the next tick on.
            FrameTickManager::OnLateFrameTick().Remove(lateA);
            FrameTickManager::OnLateFrameTick().Add([&] { calls.push_back("late B"); });
        }
    });
    FrameTickManager::FrameTick();
    FrameTickManager::FrameTick();
    // The late subscriber removed during the first tick still runs in it, and the one added then
    // waits for the second.
    EXPECT_THAT(calls, ElementsAre("tick", "late A", "tick", "late B"));
}

TEST_F(FrameTickTest, FastForwardTicksEveryFrameWhateverTheRateAndTimeScale) {
    FrameTickManager::fastForward = true;
    FrameTickManager::fps = 1;
    // At scale 0 game time stands still, and at 1 tick a second the next would be 60 frames off,
    // so ticks in four frames running can come from fast forward alone.
    Time::SetTimeScale(0);
    StartClock();
    EXPECT_THAT(TicksOver(4), ElementsAre(1, 2, 3, 4));
}

TEST_F(FrameTickTest, APausedLoopRaisesNothingAndAfterALongPauseTicksInTheVeryNextFrame) {
    StartClock();
    TicksOver(3);
    FrameTickManager::frameLoopEnabled = false;
    EXPECT_TRUE(TicksOver(120).empty());
    FrameTickManager::frameLoopEnabled = true;
    // Two seconds of pause are worth 24 ticks, yet one tick is raised on return and the next is
    // counted from it.
    EXPECT_THAT(TicksOver(11), ElementsAre(1, 6, 11)) << "then the usual cadence from there";
}

TEST_F(FrameTickTest, TimeScaleZeroStopsTheTicksAndTenRunsThemEveryFrame) {
    StartClock();
    TicksOver(1);
    Time::SetTimeScale(0);
    EXPECT_TRUE(TicksOver(60).empty()) << "frameLoopEnabled is still true";
    Time::SetTimeScale(10);
    EXPECT_THAT(TicksOver(4), ElementsAre(1, 2, 3, 4))
        << "1/6 s of game time a frame, one tick each";
    Time::SetTimeScale(1);
}

TEST_F(FrameTickTest, ManualAdvanceTicksOneFrameAfterTheTKeyAndResumesWhenSwitchedOff) {
    FrameTickManager::manualFrameAdvance = true;
    StartClock();
    ScriptedInput input;
    EXPECT_THAT(TicksOver(30), ElementsAre(1)) << "only the first tick, at once";
    input.KeyDown(Key::T);
    EXPECT_THAT(TicksOver(3), ElementsAre(2)) << "the frame after the key went down";
    input.KeyUp(Key::T);
    EXPECT_TRUE(TicksOver(10).empty()) << "a held key is no new press";
    FrameTickManager::manualFrameAdvance = false;
    // The first tick comes in the second frame after the switch, then 5 frames on, the usual step
    // at 60 frames a second.
    EXPECT_THAT(TicksOver(7), ElementsAre(2, 7));
}

TEST_F(FrameTickTest, TheStepKeyIsADevelopmentAidOnly) {
    bool development = Application::isDevelopmentBuild();
    Application::SetDevelopmentBuild(false);
    FrameTickManager::manualFrameAdvance = true;
    StartClock();
    ScriptedInput input;
    runtime.StepFrame();
    input.KeyDown(Key::T);
    EXPECT_TRUE(TicksOver(5).empty());
    Application::SetDevelopmentBuild(development);
}

TEST_F(FrameTickTest, TheLoopEndsWithItsObjectAndComesBackWithItWithoutAnExtraTick) {
    StartClock();
    TicksOver(3);  // ticked in frame 1
    clock->gameObject()->SetActive(false);
    EXPECT_TRUE(TicksOver(20).empty());
    clock->gameObject()->SetActive(true);
    // TicksOver cleared the list before its 20 frames, so an entry here could only come from
    // SetActive itself.
    EXPECT_TRUE(tickFrames.empty()) << "coming back does not tick at once";
    EXPECT_THAT(TicksOver(6), ElementsAre(1, 6)) << "due long ago: the next frame";
}

// Calls the designer-event tick from its per-frame update when asked to.
class SceneLoadedCaller : public Component {
    ENGINE_CLASS(SceneLoadedCaller, Component)
public:
    FrameTickManager* clock = nullptr;
    bool call = false;
    void Update() override {
        if (call) clock->OnSceneWasLoaded();
    }
};

TEST_F(FrameTickTest, ADesignerEventTickAndTheLoopNeverTickTwiceInOneFrame) {
    FrameTickManager::fastForward = true;
    StartClock();
    // Fast forward makes the loop tick in every frame, so from the moment call is set both sources
    // ask for a tick in the same frame.
    auto* caller = clock->gameObject()->AddComponent<SceneLoadedCaller>();
    caller->clock = clock;
    TicksOver(2);
    caller->call = true;
    EXPECT_THAT(TicksOver(3), ElementsAre(1, 2, 3)) << "one tick a frame, not two";
}

}  // namespace
