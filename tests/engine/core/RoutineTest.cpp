// Routines: their waits, and when they end with their owner.
#include <gmock/gmock.h>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Host : public Component {
    ENGINE_CLASS(Host, Component)
public:
    // Each routine notes here how far it got, with the frame number where timing matters.
    std::vector<std::string> marks;

    Routine Steps() {
        marks.push_back("begin");
        co_await NextFrame{};
        marks.push_back("frame " + std::to_string(Time::frameCount()));
        co_await Seconds{0.1f};
        marks.push_back("seconds " + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        marks.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
    // Has no end of its own, so a handle to it reads done only if something stopped it.
    Routine Forever() {
        while (true) {
            marks.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine Child() {
        co_await NextFrame{};
        marks.push_back("child done");
    }
    Routine Parent() {
        co_await Child();
        marks.push_back("parent resumed " + std::to_string(Time::frameCount()));
    }
    Routine Real() {
        co_await RealSeconds{0.5f};
        marks.push_back("real");
    }
    // The pointer is kept across every wait, so the caller's flag must outlive the routine.
    Routine Pred(bool* flag) {
        co_await Until{[flag] { return *flag; }};
        marks.push_back("until");
    }
};

class RoutineTest : public EngineTest {
protected:
    Host* host = GameObject::Create("H")->AddComponent<Host>();
};

TEST_F(RoutineTest, WaitsResumeInTheirPhasesAndFrames) {
    host->StartRoutine(host->Steps());
    ASSERT_EQ(host->marks, std::vector<std::string>{"begin"}) << "runs at once to the first wait";
    runtime.StepFrame(1 / 60.f);  // frame 1: next frame
    runtime.StepFrames(6, 1 / 60.f);  // 0.1 s after frame 1 is frame 7
    // The wait for the end of the frame resumes in the same frame in which it began, so the last
    // two marks both carry 7.
    EXPECT_THAT(host->marks, ::testing::ElementsAre("begin", "frame 1", "seconds 7", "end of frame 7"));
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutinesButDisablingTheComponentDoesNot) {
    RoutineHandle h = host->StartRoutine(host->Forever());
    host->SetEnabled(false);
    runtime.StepFrames(2);
    // One tick on starting and one for each of the two frames.
    EXPECT_EQ(host->marks.size(), 3u) << "a disabled component's routine goes on";
    EXPECT_FALSE(h.isDone());

    host->gameObject()->SetActive(false);
    // The routine ends inside SetActive itself; no frame has to pass first.
    EXPECT_TRUE(h.isDone());
    runtime.StepFrames(2);
    host->gameObject()->SetActive(true);
    runtime.StepFrames(2);
    EXPECT_EQ(host->marks.size(), 3u) << "reactivation does not bring a stopped routine back";
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsTheRoutine) {
    RoutineHandle h = host->StartRoutine(host->Forever());
    Destroy(host->gameObject());
    // Destroy takes effect at the end of a frame, so a step is needed. After it host is gone, and
    // only the handle may be asked.
    runtime.StepFrame();
    EXPECT_TRUE(h.isDone());
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
    RoutineHandle a = host->StartRoutine(host->Forever());
    RoutineHandle b = host->StartRoutine(host->Forever());
    host->StopRoutine(a);
    runtime.StepFrame();
    EXPECT_TRUE(a.isDone());
    EXPECT_FALSE(b.isDone());
    EXPECT_EQ(host->marks.size(), 3u);  // two starts, then one tick of b
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItFinishes) {
    host->StartRoutine(host->Parent());
    runtime.StepFrame();
    // The parent goes on in the same frame in which its child finishes; awaiting a routine costs
    // no extra frame.
    EXPECT_THAT(host->marks, ::testing::ElementsAre("child done", "parent resumed 1"));
}

TEST_F(RoutineTest, RealSecondsRunOnAtTimeScaleZeroAndUntilChecksEachFrame) {
    Time::SetTimeScale(0);
    bool flag = false;
    host->StartRoutine(host->Real());
    host->StartRoutine(host->Pred(&flag));
    // Half a second is 30 frames of 1/60 s, so after 29 the wait is one frame short. The other
    // routine is still held back by its flag.
    runtime.StepFrames(29, 1 / 60.f);
    EXPECT_TRUE(host->marks.empty());
    runtime.StepFrame(1 / 60.f);
    EXPECT_THAT(host->marks, ::testing::ElementsAre("real"));
    flag = true;
    runtime.StepFrame();
    EXPECT_THAT(host->marks, ::testing::ElementsAre("real", "until"));
}

// Throws only after a wait, so the exception comes up while the runtime steps a frame and not
// inside StartRoutine.
class Bad : public Component {
    ENGINE_CLASS(Bad, Component)
public:
    Routine Fail() {
        co_await NextFrame{};
        throw std::runtime_error("broken wait");
    }
};

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndEnds) {
    auto* bad = host->gameObject()->AddComponent<Bad>();
    RoutineHandle h = bad->StartRoutine(bad->Fail());
    runtime.StepFrame();
    // A routine ended by an exception reads as done, just like one that ran to its end.
    EXPECT_TRUE(h.isDone());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken wait"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartRoutine(host->Forever());
    // The handle of a routine that never started also reads done, so a caller waiting on it does
    // not hang.
    EXPECT_TRUE(h.isDone());
    EXPECT_TRUE(host->marks.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, EndOfFrameActionsRunAfterTheFrameAndOnlyOnce) {
    int runs = 0;
    // Only queued here; the first of the three frames runs it and drops it.
    runtime.DoAtEndOfFrame([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    runtime.StepFrames(3);
    EXPECT_EQ(runs, 1);
}

}  // namespace
