// The queued controller: its notification order, the replay of the last animation,
// PlayImmediately from inside and outside its own notifications, one step per tick, the
// prediction of the queue's travel, and an unknown name.
#include <gmock/gmock.h>
#include "engine/core/Time.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

using animtest::Director;
using animtest::Figure;
using animtest::Frame;
using animtest::Recorder;
using animtest::TickStepper;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class ControllerTest : public AnimationTest {
protected:
    ControllerTest() {
        WriteAnim("A",
                  {Frame("a0", {8, 0}), Frame("a1", {8, 0}, {"e1", "e2"}), Frame("a2", {8, 0})},
                  /*flip=*/true);
        WriteAnim("B", {Frame("b0", {16, 0}), Frame("b1", {16, 0}), Frame("b2", {16, 0})});
        WriteAnim("go", {Frame("f0"), Frame("f1", {}, {"go"}), Frame("f2")});
        manager = MakeManager();
        fig = Figure::Make("Figure");
        rec.Attach(*fig.controller);
    }
    // One display frame, then one step, as a frame tick of an interactive object does.
    void Tick() {
        runtime.StepFrame(1.0f / 60);
        fig.controller->UpdateAnimation();
    }
    game::AnimationManager* manager = nullptr;
    Figure fig;
    Recorder rec;
};

TEST_F(ControllerTest, OneTickRaisesLeavingThenEndThenTheNextFrameThenItsEvents) {
    fig.controller->AddToQueue("A", rec.Done("A"));
    fig.controller->AddToQueue("B", rec.Done("B"));
    Tick();
    EXPECT_THAT(rec.Take(), ElementsAre("frame:a0"));
    Tick();
    EXPECT_THAT(rec.Take(), ElementsAre("move:a0", "frame:a1", "event:e1", "event:e2"));
    Tick();
    EXPECT_THAT(rec.Take(), ElementsAre("move:a1", "frame:a2"));
    Tick();  // A ends and B follows in the same tick, without a gap frame
    EXPECT_THAT(rec.Take(), ElementsAre("move:a2", "done:A", "flip", "finished:A", "frame:b0"));
    EXPECT_EQ(fig.controller->currentAnimName, "B");
    EXPECT_EQ(fig.controller->QueueLength(), 0);
}

TEST_F(ControllerTest, TheLastAnimationLoopsWithItsCompletionCallbackRunOnce) {
    fig.controller->AddToQueue("B", rec.Done("B"));
    std::vector<std::string> frames;
    int finished = 0, done = 0;
    for (int i = 0; i < 10; ++i) {
        Tick();
        for (const std::string& e : rec.Take()) {
            if (e.rfind("frame:", 0) == 0) frames.push_back(e.substr(6));
            finished += e == "finished:B";
            done += e == "done:B";
        }
    }
    EXPECT_THAT(frames, ElementsAre("b0", "b1", "b2", "b0", "b1", "b2", "b0", "b1", "b2", "b0"));
    EXPECT_EQ(finished, 3);  // at the end of every pass
    EXPECT_EQ(done, 1);      // only after the first
}

TEST_F(ControllerTest, PlayImmediatelyFromAnUpdateShowsFrameZeroAtOnceAndTheTickDoesNotStepAgain) {
    game::FrameTickManager::OnFrameTick().Add([this] { fig.controller->UpdateAnimation(); });
    auto* director = engine::GameObject::Create("Director")->AddComponent<Director>();
    fig.controller->AddToQueue("A");
    // The clock ticks in the same frames as these single calls.
    for (int i = 0; i < 2; ++i) Tick();
    rec.Take();
    std::vector<std::string> seenAtReturn;
    director->onUpdate = [&] {
        fig.controller->PlayImmediately("B", rec.Done("B"));
        seenAtReturn = rec.log;
    };
    runtime.StepFrame(1.0f / 60);
    game::FrameTickManager::FrameTick();  // a tick in the same display frame
    EXPECT_EQ(seenAtReturn.back(), "frame:b0");
    EXPECT_THAT(rec.Take(), ElementsAre("frame:b0"));  // A raised no end; no second step
    Tick();
    EXPECT_THAT(rec.Take(), ElementsAre("move:b0", "frame:b1"));
}

// From the handler of a frame's event the update steps once more, so the new animation's
// frame 0 replaces the frame whose event asked for it in the same tick; from the end
// notifications the new animation starts where the queue's head would.
TEST_F(ControllerTest, PlayImmediatelyFromItsOwnNotificationsTakesEffectWithinTheTick) {
    struct Case {
        const char* name;
        std::function<void(Figure&)> hook;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"event handler",
         [](Figure& f) {
             f.controller->OnAnimationEvent.Add([&f](const std::string& e) {
                 if (e == "go") f.controller->PlayImmediately("B");
             });
         },
         {"move:f0", "frame:f1", "event:go", "frame:b0"}},
        {"finished handler",
         [](Figure& f) {
             f.controller->OnAnimationFinished.Add([&f](const std::string& n) {
                 if (n == "go") f.controller->PlayImmediately("B");
             });
         },
         {"move:f2", "finished:go", "frame:b0"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Figure f = Figure::Make("Figure" + std::to_string(i));
        Recorder r;
        cases[i].hook(f);
        r.Attach(*f.controller);
        f.controller->AddToQueue("go");
        int ticks = cases[i].expected.front() == "move:f0" ? 2 : 4;
        for (int t = 0; t < ticks; ++t) {
            r.Take();
            runtime.StepFrame(1.0f / 60);
            f.controller->UpdateAnimation();
        }
        EXPECT_EQ(r.Take(), cases[i].expected);
        EXPECT_EQ(f.controller->currentAnimName, "B");
        EXPECT_FALSE(f.controller->requireImmediateStep);
        EXPECT_FALSE(f.controller->isUpdatingAnimation);
    }
}

// Two listeners ask on every tick (an interactive object and a script); at every display
// rate the figure steps once per tick, and never twice in one display frame.
TEST_F(ControllerTest, TheFigureStepsOncePerTickWhateverTheDisplayRate) {
    auto* clock = engine::GameObject::Create("Clock");
    clock->AddComponent<game::FrameTickManager>();
    for (int i = 0; i < 2; ++i) fig.body->AddComponent<TickStepper>()->controller = fig.controller;
    int ticks = 0, lastTickFrame = -1, ticksInOneFrame = 0;
    game::FrameTickManager::OnFrameTick().Add([&] {
        ++ticks;
        if (engine::Time::frameCount() == lastTickFrame) ++ticksInOneFrame;
        lastTickFrame = engine::Time::frameCount();
    });
    fig.controller->AddToQueue("B");
    for (float rate : {144.0f, 60.0f, 30.0f, 8.0f}) {
        SCOPED_TRACE(rate);
        ticks = 0;
        rec.Take();
        for (int i = 0; i < static_cast<int>(rate * 2); ++i) runtime.StepFrame(1.0f / rate);
        int steps = 0;  // every step shows a frame
        for (const std::string& e : rec.Take()) steps += e.rfind("frame:", 0) == 0;
        EXPECT_EQ(steps, ticks);
        // The clock's own rate: 12 a second, fewer when frames do not divide its period.
        EXPECT_GE(ticks, 16);
        EXPECT_LE(ticks, 25);
    }
    EXPECT_EQ(ticksInOneFrame, 0);
}

// A: 3 frames of 8 px, mirrors the figure at its end; B: 3 frames of 16 px; both at 80 ppu.
TEST_F(ControllerTest, TheQueuedTravelTurnsWithEveryFlippingAnimationAndMatchesTheWalk) {
    WriteAnim(
        "T",
        {Frame("f0", {20, 0}), Frame("f1", {20, 0}), Frame("f2", {20, 0}), Frame("f3", {20, 0})},
        true);
    WriteAnim("M", {Frame("f0", {30, 4}), Frame("f1", {30, 0})});
    game::AnimationManager* m = MakeManager();  // a second registry, made the current one
    ASSERT_EQ(game::AnimationManager::current(), m);
    Figure f = Figure::Make("Walker");
    // On frame 2 of T 40 px are left; M adds 60 px the other way: 0.5 − 0.75.
    f.controller->AddToQueue("T");
    f.controller->AddToQueue("M");
    for (int i = 0; i < 3; ++i) {
        runtime.StepFrame(1.0f / 60);
        f.controller->UpdateAnimation();
    }
    ASSERT_EQ(f.controller->currentFrameId, 2);
    rendertest::ExpectNear(f.controller->GetQueuedAnimWorldOffset(), {-0.25f, 0.05f, 0});
    // Two turns: T, M, T, M → 0.5 − 0.75 − 1.0 + 0.75 in x.
    f.controller->AddToQueue("T");
    f.controller->AddToQueue("M");
    engine::Vec3 predicted = f.controller->GetQueuedAnimWorldOffset();
    rendertest::ExpectNear(predicted, {-0.5f, 0.1f, 0});
    // The renderer walks exactly that far (the figure starts unmirrored).
    engine::Vec3 start = f.position();
    const int left = 2 + 2 + 4 + 2;  // ticks until the last M has left its last frame
    for (int i = 0; i < left; ++i) {
        runtime.StepFrame(1.0f / 60);
        f.controller->UpdateAnimation();
    }
    rendertest::ExpectNear(f.position() - start, predicted);
    EXPECT_FALSE(f.renderer->isFlipped());  // turned twice
}

TEST_F(ControllerTest, AnUnknownNameIsOneErrorAndTheFigureGoesOnWithTheNext) {
    fig.controller->AddToQueue("anim-nosuch");
    fig.controller->AddToQueue("B");
    Tick();
    EXPECT_THAT(rec.Take(), ElementsAre("frame:none"));
    Tick();
    EXPECT_THAT(rec.Take(), ElementsAre("frame:b0"));
    // Alone, it stays idle and quiet however long it is asked.
    fig.controller->PlayImmediately("anim-nosuch");
    for (int i = 0; i < 20; ++i) Tick();
    for (const std::string& e : rec.Take()) EXPECT_EQ(e, "frame:none");
    auto errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);  // once per time it was asked for
    EXPECT_THAT(errors[0], HasSubstr("Figure/Body"));
    EXPECT_THAT(errors[0], HasSubstr("no animation is named 'anim-nosuch'"));
    rendertest::ExpectNear(fig.controller->GetQueuedAnimWorldOffset(), {0, 0, 0});
    fig.controller->PlayImmediately("A");
    EXPECT_THAT(rec.Take(), ElementsAre("frame:a0"));
}

}  // namespace

namespace {

// A base controller stops at the end; a completion callback may start the next animation
// with a callback of its own, which must survive the return of the first.
TEST_F(ControllerTest, ABaseControllerEndsIdleAndKeepsACallbackSetFromACallback) {
    auto* go = engine::GameObject::Create("Prop");
    auto* c = go->AddComponent<game::SpriteAnimationControllerBase>();
    Recorder r;
    r.Attach(*c);
    c->SetAnimation("go", [&] {
        r.log.push_back("done:go");
        c->SetAnimation("B", r.Done("B"));
    });
    c->SendFrameEvent();
    for (int i = 0; i < 6; ++i) c->UpdateAnimation();
    EXPECT_THAT(r.Take(), ElementsAre("frame:f0", "move:f0", "frame:f1", "event:go", "move:f1",
                                      "frame:f2", "move:f2", "done:go", "finished:go", "frame:b0",
                                      "move:b0", "frame:b1", "move:b1", "frame:b2", "move:b2",
                                      "done:B", "finished:B", "frame:none"));
    c->UpdateAnimation();  // idle: nothing but the empty report
    EXPECT_THAT(r.Take(), ElementsAre("frame:none"));
    EXPECT_EQ(c->currentAnimName, "");
}

}  // namespace
