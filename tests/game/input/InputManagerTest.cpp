// The input pass: touches and the mouse as touch references with their events, the
// rectangle and click tests, ignored touches, and the swipe tests against the camera.
#include <gmock/gmock.h>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/input/InputManager.h"
#include "support/EngineTest.h"

using namespace engine;
using game::InputManager;
using game::SwipeMode;
using game::TouchReferencePtr;
using ::testing::ElementsAre;

namespace {

// Steps the input manager through whole engine frames on scripted touches and mouse actions, then
// checks the events it raised and the answers its query methods give. Scripted actions are queued
// first and are seen by the manager when the next frame is stepped; the queries are asked between
// frames and read what that last pass left behind. Event handlers turn each touch event into a
// short text line, so a test can compare the exact events and their order. Most lift tests step
// two frames, because a lifted touch is still tracked in the first and ends in the second. The
// swipe tests add a main camera and control the frame times, since their result depends on speed.
class InputManagerTest : public EngineTest {
protected:
    InputManagerTest() {
        input = GameObject::Create("Input")->AddComponent<InputManager>();
        input->OnStartTouch.Add([this](const TouchReferencePtr& t) { Note("start", t); });
        input->OnUpdateTouch.Add([this](const TouchReferencePtr& t) { Note("update", t); });
        input->OnEndTouch.Add([this](const TouchReferencePtr& t) { Note("end", t); });
    }
    // The ended flag is read while the event is being raised, so "update 3" and "update 3 ended"
    // tell a plain move from the last update of a lifted finger.
    void Note(const char* what, const TouchReferencePtr& t) {
        std::string line = std::string(what) + " " + std::to_string(t->fingerId);
        if (t->ended) line += " ended";
        events.push_back(line);
    }
    // Runs one frame and hands back the events it raised.
    std::vector<std::string> Frame() {
        // Clearing first keeps the result to this frame's events. Tests that call
        // runtime.StepFrame directly skip this, so their events would pile up until the next call
        // here.
        events.clear();
        runtime.StepFrame();
        return events;
    }

    ScriptedInput scripted;
    InputManager* input = nullptr;
    std::vector<std::string> events;
    // Spans 100 up to but not including 150 on both axes; the positions in the tests are chosen
    // around these edges.
    const Rect button{100, 100, 50, 50};
};

TEST_F(InputManagerTest, ALiftRaisesItsLastUpdateAndEndsOneFrameLaterWhenItCountsAsAClick) {
    scripted.TouchDown(3, {110, 110});
    EXPECT_THAT(Frame(), ElementsAre("start 3"));
    EXPECT_TRUE(input->ContainsTouchDown(button, false));
    scripted.MoveTo(3, {120, 115});
    EXPECT_THAT(Frame(), ElementsAre("update 3"));
    EXPECT_FALSE(input->ContainsTouchDown(button, false)) << "no longer just started";
    EXPECT_TRUE(input->ContainsTouch(button, false));
    scripted.TouchUp(3);
    EXPECT_THAT(Frame(), ElementsAre("update 3 ended"));
    EXPECT_FALSE(input->ContainsClick(button, false)) << "not before the end";
    EXPECT_THAT(Frame(), ElementsAre("end 3 ended"));
    EXPECT_TRUE(input->ContainsClick(button, false));
    EXPECT_EQ(input->touchCount(), 0);
    EXPECT_EQ(input->GetTouchReference(3), nullptr);
    // No new input is scripted: one more pass alone must be enough to drop the click.
    Frame();
    EXPECT_FALSE(input->ContainsClick(button, false)) << "a click is seen in one frame only";
}

// The platform may hand a lifted finger's id to the next touch at once: the old reference
// still ends and clicks, and the new one starts beside it as a touch of its own.
TEST_F(InputManagerTest, AFingerIdReusedInTheFrameAfterItsLiftEndsTheOldTouchAndStartsANewOne) {
    scripted.TouchDown(3, {110, 110});
    Frame();
    // Kept across the following frames so the new reference can be compared with it; both carry
    // finger id 3, so the id alone could not tell them apart.
    TouchReferencePtr old = input->GetTouchReference(3);
    ASSERT_NE(old, nullptr);
    scripted.TouchUp(3);
    EXPECT_THAT(Frame(), ElementsAre("update 3 ended"));
    scripted.TouchDown(3, {400, 400});
    // The order matters: the old touch ends before the new one starts, so a listener that keys its
    // state by finger id does not see two open touches with id 3.
    EXPECT_THAT(Frame(), ElementsAre("end 3 ended", "start 3"));
    EXPECT_TRUE(input->ContainsClick(button, false)) << "the old touch's click";
    TouchReferencePtr fresh = input->GetTouchReference(3);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(fresh->ended);
    EXPECT_EQ(fresh->position, Vec2(400, 400));
    EXPECT_EQ(input->touchCount(), 1);
    EXPECT_TRUE(input->ContainsTouchDown(Rect{380, 380, 50, 50}, false));
}

// Of several touches inside a rectangle the tests hand back the one that started first,
// whatever the finger ids.
TEST_F(InputManagerTest, TheFirstMatchingTouchIsTheEarliestStarted) {
    // The ids run against the starting order: picking the lowest id inside the rectangle would
    // give 2, and ignoring the position could give 0.
    scripted.TouchDown(7, {110, 110});
    Frame();
    scripted.TouchDown(2, {120, 120});
    Frame();
    scripted.TouchDown(0, {500, 500});  // outside
    Frame();
    TouchReferencePtr found;
    ASSERT_TRUE(input->ContainsTouch(button, false, found));
    EXPECT_EQ(found->fingerId, 7);
    scripted.TouchUp(7);
    // The first frame still tracks finger 7 as lifted; only the second removes it, after which
    // finger 2 is the earliest one left.
    Frame();
    Frame();
    ASSERT_TRUE(input->ContainsTouch(button, false, found));
    EXPECT_EQ(found->fingerId, 2);
}

TEST_F(InputManagerTest, AClickNeedsBothEndsInsideAndTheRightAndTopEdgesAreOutside) {
    struct Case {
        const char* what;
        Vec2 start, end;
        bool click;
    };
    const Case cases[] = {
        {"in, in", {101, 101}, {140, 140}, true},
        {"left and bottom edges are inside", {100, 100}, {100, 149.5f}, true},
        {"out, in", {90, 120}, {120, 120}, false},
        {"in, out", {120, 120}, {160, 120}, false},
        {"ends on the right edge", {120, 120}, {150, 120}, false},
        {"starts on the top edge", {120, 150}, {120, 120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripted.TouchDown(0, c.start);
        Frame();
        scripted.MoveTo(0, c.end);
        // The move and the lift fall in the same frame, so the end position has to be taken over
        // in the very pass that sees the lift. In the "in, out" case that is x = 160, which must
        // cancel the click although the last position seen before was inside.
        scripted.TouchUp(0);
        Frame();
        // This pass ends the touch, which makes the click visible and also frees finger 0 for the
        // next case.
        Frame();
        EXPECT_EQ(input->ContainsClick(button, false), c.click);
    }
}

TEST_F(InputManagerTest, ATouchStartedWhileInputIsOffIsNeverReportedByAnyTest) {
    input->inputEnabled = false;
    scripted.TouchDown(0, {120, 120});
    EXPECT_THAT(Frame(), ElementsAre("start 0")) << "its events still come";
    TouchReferencePtr touch = input->GetTouchReference(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->ignoreInput);
    // The touch was marked when it started, and switching input back on does not clear that mark.
    // Everything below would otherwise be judged on a touch that began inside the button.
    input->inputEnabled = true;
    EXPECT_FALSE(input->ContainsTouchDown(button, false)) << "just started, but ignored";
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->isMain = true;
    scripted.MoveTo(0, {400, 120});  // a fast swipe out to the right
    Frame();
    TouchReferencePtr found;
    // The touch now stands at (400, 120), inside this rectangle, so its position cannot be the
    // reason for the refusal.
    EXPECT_FALSE(input->ContainsTouch(Rect(300, 100, 200, 50), false, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(input->ContainsTouchUp(Rect(300, 100, 200, 50), false));
    EXPECT_FALSE(input->CheckSwipe({1, 0, 0}, button, SwipeMode::Out));
    EXPECT_FALSE(input->CheckSwipe({1, 0, 0}, button, SwipeMode::OutOrOver));
    scripted.MoveTo(0, {120, 120});
    scripted.TouchUp(0);
    Frame();
    Frame();
    EXPECT_FALSE(input->ContainsClick(button, false));
    scripted.TouchDown(1, {120, 120});
    Frame();
    EXPECT_TRUE(input->ContainsTouchDown(button, false)) << "a touch that starts now counts";
}

TEST_F(InputManagerTest, ReleaseAllInputAlsoCancelsAClickEndedInThisFrame) {
    scripted.TouchDown(0, {120, 120});
    scripted.TouchDown(1, {130, 130});
    Frame();
    scripted.TouchUp(0);
    Frame();
    // After this second frame finger 0 has just ended as a click while finger 1 is still held, so
    // the release is tested on both states at once.
    Frame();
    ASSERT_TRUE(input->ContainsClick(button, false));
    input->ReleaseAllInput();
    EXPECT_FALSE(input->ContainsClick(button, false));
    EXPECT_FALSE(input->ContainsTouch(button, false));
    EXPECT_TRUE(input->GetTouchReference(1)->ignoreInput) << "still tracked, but ignored";
    scripted.MoveTo(1, {131, 131});
    EXPECT_THAT(Frame(), ElementsAre("update 1")) << "and keeps raising its events";
}

TEST_F(InputManagerTest, AMouseClickWithinOneFrameStartsEndsAndClicksInThatFrame) {
    scripted.Click({120, 120});
    // Unlike a lifted finger, the mouse gets no update and no extra frame between its start and
    // its end.
    EXPECT_THAT(Frame(), ElementsAre("start -1", "end -1 ended"));
    EXPECT_TRUE(input->ContainsClick(button, false));
}

TEST_F(InputManagerTest, AHeldMouseIsTouchMinusOneAndEndsInTheFirstPassThatSeesATouch) {
    scripted.MouseMove({120, 120});
    scripted.MouseDown();
    EXPECT_THAT(Frame(), ElementsAre("start -1"));
    scripted.MouseMove({125, 130});
    EXPECT_THAT(Frame(), ElementsAre("update -1"));
    TouchReferencePtr mouse = input->GetTouchReference(-1);
    EXPECT_EQ(mouse->deltaPosition, Vec2(5, 10));
    EXPECT_EQ(mouse->overallDeltaPosition, Vec2(5, 10));
    scripted.TouchDown(0, {300, 300});
    // The new touch is started before the mouse touch is ended, so listeners briefly have both
    // open. The script never releases the button, which is what the later checks rely on.
    EXPECT_THAT(Frame(), ElementsAre("start 0", "end -1 ended"));
    EXPECT_THAT(input->fingerIds, ElementsAre(0));
    EXPECT_THAT(Frame(), ElementsAre("update 0")) << "the held button starts nothing meanwhile";
    scripted.TouchUp(0);
    Frame();
    Frame();
    EXPECT_EQ(input->touchCount(), 0) << "the button went down before the touch: no new start";
}

TEST_F(InputManagerTest, NoInputTimeGrowsOnlyWhileNothingIsTracked) {
    runtime.StepFrames(3, 0.1f);
    EXPECT_NEAR(input->noInputTime, 0.3f, 1e-5);
    scripted.TouchDown(0, {10, 10});
    Frame();
    EXPECT_EQ(input->noInputTime, 0);
    scripted.TouchUp(0);
    Frame();
    EXPECT_EQ(input->noInputTime, 0) << "still tracked in the frame it lifts";
    // The touch ends before the idle time is added up, so this frame's whole 0.25 s already
    // counts.
    runtime.StepFrame(0.25f);
    EXPECT_FLOAT_EQ(input->noInputTime, 0.25f) << "ended in this pass, so nothing is tracked";
    runtime.StepFrame(0.25f);
    EXPECT_FLOAT_EQ(input->noInputTime, 0.5f);
}

TEST_F(InputManagerTest, MouseOverFeedbackIsSetWhateverTheAnswerUnlessInputIsOff) {
    scripted.MouseMove({120, 120});
    Frame();
    // The second argument asks for the mouse-over feedback. No button was pressed, so the answer
    // is no while the flag is still set.
    EXPECT_FALSE(input->ContainsClick(button, true));
    EXPECT_TRUE(input->mouseOver);
    Frame();
    EXPECT_FALSE(input->mouseOver) << "cleared by every pass";
    input->inputEnabled = false;
    input->ContainsClick(button, true);
    input->ContainsTouch(button, true);
    EXPECT_FALSE(input->mouseOver);
}

TEST_F(InputManagerTest, OverallSpeedIsZeroWhileNoGameTimeHasPassed) {
    scripted.TouchDown(0, {10, 10});
    Frame();
    TouchReferencePtr touch = input->GetTouchReference(0);
    EXPECT_EQ(touch->overallSpeed(), Vec2(0, 0));
    scripted.MoveTo(0, {40, 10});
    runtime.StepFrame(0.25f);
    // 30 pixels in 0.25 s; the frame in which the touch started adds no time.
    EXPECT_FLOAT_EQ(touch->overallSpeed().x, 120);
    EXPECT_FLOAT_EQ(touch->overallDeltaTime, 0.25f);
}

// Swipes: the threshold is (screen height / orthographic size) × 0.5 pixels per second,
// on the headless screen of 1024 × 768 pixels.
class SwipeTest : public InputManagerTest {
protected:
    SwipeTest() {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->isMain = true;
        // 768 / 5 × 0.5 = 76.8.
        camera->orthographicSize = 5;  // threshold 76.8 pixels per second
    }
    // A touch from (120, 120) moving right at `speed` pixels per second for 1 s.
    void Drag(float speed) {
        scripted.TouchDown(0, {120, 120});
        runtime.StepFrame(0.25f);
        // The whole distance is covered in this step and the later frames only add time, so the
        // average over the touch's life is what counts. With a speed of 70, this frame alone would
        // be 210 pixels per second, well above the threshold, and the last frame alone would be 0.
        scripted.MoveTo(0, {120 + speed, 120});
        runtime.StepFrame(1.0f / 3);
        scripted.MoveTo(0, {120 + speed, 120});
        runtime.StepFrame(1.0f / 3);
        runtime.StepFrame(1.0f / 3);  // 1 s of game time after the start (frames of 1/3 s)
    }
    Camera* camera = nullptr;
};

TEST_F(SwipeTest, TheThresholdComesFromTheScreenHeightAndTheCameraSize) {
    EXPECT_FLOAT_EQ(input->SwipeThreshold(), 76.8f);
    Drag(70);
    EXPECT_FALSE(input->CheckSwipe({1, 0, 0}, button, SwipeMode::Out)) << "70 px/s is too slow";
    camera->orthographicSize = 10;  // a wider view: 38.4 pixels per second
    EXPECT_TRUE(input->CheckSwipe({1, 0, 0}, button, SwipeMode::Out));
    // The part of the 70 pixels per second that lies along this slanted direction is about 67.9,
    // still above 38.4.
    EXPECT_TRUE(input->CheckSwipe({2, 0.5f, 0}, button, SwipeMode::Out)) << "the speed along it";
    EXPECT_FALSE(input->CheckSwipe({-1, 0, 0}, button, SwipeMode::Out)) << "against the move";
    EXPECT_FALSE(input->CheckSwipe({0, 1, 0}, button, SwipeMode::Out)) << "across the move";
    // The touch rests for another 1/60 s, which lowers its average only to about 68.9 pixels per
    // second.
    runtime.StepFrame(1 / 60.f);
    EXPECT_TRUE(input->CheckSwipe({1, 0, 0}, button, SwipeMode::Out)) << "again in the next frame";
}

TEST_F(SwipeTest, OutOrOverAlsoTakesATouchWhosePathCrossesTheRectangle) {
    scripted.TouchDown(0, {50, 125});
    runtime.StepFrame(0.5f);
    // 200 pixels in 0.5 s is 400 pixels per second, so speed is no obstacle. Both ends lie outside
    // the button, at x = 50 and x = 250, and only the path between them crosses it.
    scripted.MoveTo(0, {250, 125});
    runtime.StepFrame(0.5f);
    EXPECT_FALSE(input->CheckSwipe({1, 0, 0}, button, SwipeMode::Out)) << "it began outside";
    EXPECT_TRUE(input->CheckSwipe({1, 0, 0}, button, SwipeMode::OutOrOver));
    EXPECT_FALSE(input->CheckSwipe({1, 0, 0}, Rect(100, 200, 50, 50), SwipeMode::OutOrOver))
        << "a rectangle it passed below";
}

TEST_F(SwipeTest, WithoutAMainCameraSwipeTestsSayNoAndWarnOnce) {
    camera->isMain = false;
    // Far above any threshold used here, so the missing camera is the only reason left for a no.
    Drag(500);
    EXPECT_FALSE(input->CheckSwipe({1, 0, 0}, button, SwipeMode::Out));
    EXPECT_FALSE(input->CheckSwipe({1, 0, 0}, button, SwipeMode::Out));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
