#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
// Records what a tween reports.
struct Recorder {
    std::vector<float> values;
    int completions = 0;
    Tween Watch(Tween t) {
        return t.OnUpdate([this](float v) { values.push_back(v); }).OnComplete([this] {
            ++completions;
        });
    }
};

class TweenTest : public EngineTest {
protected:
    GameObject* owner = GameObject::Create("rig");
    Recorder rec;
};
}  // namespace

TEST_F(TweenTest, StepsFromTheNextFrameAndEndsExactlyOnItsTarget) {
    Tween t = rec.Watch(Tween::Value(owner, 10, 20, 1.0f));
    EXPECT_TRUE(t.isRunning());
    EXPECT_FLOAT_EQ(t.value(), 10);
    runtime.StepFrames(4, 0.25f);
    EXPECT_EQ(rec.values, (std::vector<float>{12.5f, 15, 17.5f, 20}));
    EXPECT_EQ(rec.completions, 1);
    EXPECT_FALSE(t.isRunning());
    EXPECT_FLOAT_EQ(t.value(), 20);
    runtime.StepFrames(3, 0.25f);
    EXPECT_EQ(rec.values.size(), 4u);
    EXPECT_EQ(rec.completions, 1);
}

TEST_F(TweenTest, TheEasingShapesTheValue) {
    Tween t = rec.Watch(Tween::Value(owner, 1, 0, 2.0f).SetEase(Ease::InQuad));
    runtime.StepFrame(1.0f / 3);
    runtime.StepFrame(1.0f / 3);
    runtime.StepFrame(1.0f / 3);  // one second in: half the time, a quarter of the way
    EXPECT_NEAR(t.value(), 0.75f, 1e-5f);
}

TEST_F(TweenTest, AtTimeScaleZeroOnlyRealTimeTweensMove) {
    Time::SetTimeScale(0);
    Recorder real;
    Tween scaled = rec.Watch(Tween::Value(owner, 0, 1, 1.0f));
    Tween unscaled = real.Watch(Tween::Value(owner, 0, 1, 1.0f).SetRealTime());
    runtime.StepFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(scaled.value(), 0);
    EXPECT_NEAR(unscaled.value(), 0.75f, 1e-5f);
    runtime.StepFrame(0.25f);
    EXPECT_EQ(real.completions, 1);
    EXPECT_EQ(rec.completions, 0);
    EXPECT_TRUE(scaled.isRunning());

    // Game time runs at twice real time: 0.8 s after 0.4 s, done after 0.6 s.
    Time::SetTimeScale(2);
    runtime.StepFrames(4, 0.1f);
    EXPECT_NEAR(scaled.value(), 0.8f, 1e-5f);
    runtime.StepFrames(2, 0.1f);
    EXPECT_EQ(rec.completions, 1);
}

TEST_F(TweenTest, CancelledTweensStopWithoutCompletion) {
    GameObject* other = GameObject::Create("other");
    Recorder second, third;
    Tween first = rec.Watch(Tween::Value(owner, 0, 1, 1.0f));
    second.Watch(Tween::Value(owner, 0, 1, 1.0f));
    Tween elsewhere = third.Watch(Tween::Value(other, 0, 1, 1.0f));
    runtime.StepFrame(0.25f);

    first.Cancel();
    runtime.StepFrame(0.25f);
    EXPECT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(second.values.size(), 2u);

    Tween::CancelAll(owner);
    EXPECT_FALSE(Tween::IsTweening(owner));
    EXPECT_TRUE(Tween::IsTweening(other));
    runtime.StepFrames(4, 0.25f);
    EXPECT_EQ(second.values.size(), 2u);
    EXPECT_EQ(rec.completions + second.completions, 0);
    EXPECT_EQ(third.completions, 1);
}

// A new fade first cancels every tween of its object, often from the completion of the
// previous one; that must neither undo the completion nor cancel the newcomer.
TEST_F(TweenTest, ACompletionMayCancelAllAndStartTheNextTween) {
    Recorder next;
    Tween followUp;
    Tween::Value(owner, 0, 1, 0.5f).OnComplete([&] {
        ++rec.completions;
        Tween::CancelAll(owner);
        followUp = next.Watch(Tween::Value(owner, 1, 0, 0.5f));
    });
    runtime.StepFrames(2, 0.25f);
    EXPECT_EQ(rec.completions, 1);
    ASSERT_TRUE(followUp.isRunning());
    // Started during this frame's pass, it takes its first step in the next frame.
    EXPECT_TRUE(next.values.empty());
    runtime.StepFrames(2, 0.25f);
    EXPECT_EQ(next.values, (std::vector<float>{0.5f, 0}));
    EXPECT_EQ(next.completions, 1);
}

TEST_F(TweenTest, EndsSilentlyWhenItsOwnerIsDestroyed) {
    GameObject* lateOwner = GameObject::Create("late");
    Recorder late;
    Tween t = rec.Watch(Tween::Value(owner, 0, 1, 1.0f));
    Tween u = late.Watch(Tween::Value(lateOwner, 0, 1, 1.0f));
    runtime.StepFrame(0.25f);

    DestroyImmediate(owner);
    // Destroy takes effect at the end of the frame: the owner is still there this frame.
    Destroy(lateOwner);
    runtime.StepFrame(0.25f);
    EXPECT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(late.values.size(), 2u);
    EXPECT_FALSE(t.isRunning());

    runtime.StepFrames(4, 0.25f);
    EXPECT_EQ(late.values.size(), 2u);
    EXPECT_EQ(rec.completions + late.completions, 0);
    EXPECT_FALSE(u.isRunning());
}

TEST_F(TweenTest, AZeroDurationCompletesAtItsFirstStep) {
    rec.Watch(Tween::Value(owner, 3, 8, 0));
    runtime.StepFrame(0.01f);
    EXPECT_EQ(rec.values, (std::vector<float>{8}));
    EXPECT_EQ(rec.completions, 1);
}

TEST_F(TweenTest, AFailingCallbackStopsItsTweenWithOneError) {
    Tween t = rec.Watch(
        Tween::Value(owner, 0, 1, 1.0f).OnUpdate([](float) { throw Error("no such listener"); }));
    runtime.StepFrames(5, 0.25f);
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(rec.completions, 0);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "tween on 'rig' stopped: no such listener"));
}

TEST_F(TweenTest, WrongStartsAreErrors) {
    EXPECT_THROW(Tween::Value(nullptr, 0, 1, 1), Error);
    EXPECT_THROW(Tween::Value(owner, 0, 1, -1), Error);
    // A handle to no tween takes every call without effect.
    Tween none;
    none.SetEase(Ease::InCubic).OnUpdate([](float) {}).Cancel();
    EXPECT_FALSE(none);
}
