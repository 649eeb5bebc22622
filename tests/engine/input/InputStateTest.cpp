/*
 * Feeds scripted touch, mouse and key events to the input system and checks what Input reports
 * frame by frame. The tests share one rhythm: queue events, step a frame, then read, since phases
 * and the down and up flags hold for one frame. A finger shows one phase in a frame, so a lift or
 * a reused id may have to wait for the next. The first finger also acts as the left mouse button
 * unless that is switched off. The last test records arrived events and replays them in a new
 * Runtime.
 */
#include <optional>

#include "engine/core/Error.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;
using P = TouchPhase;

class InputTest : public EngineTest {
protected:
    ScriptedInput script;
    void Frame() { runtime.StepFrame(); }
    // Searches by finger id because a touch's index shifts when others end. The result is a copy,
    // or empty once the finger is gone.
    std::optional<Touch> TouchOf(int fingerId) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == fingerId) return t;
        return std::nullopt;
    }
};

// One finger through its life: what it reads in each frame.
TEST_F(InputTest, ATouchShowsEachPhaseInTheFrameItHappens) {
    // One row is one frame: act queues the events, and the other members say what must be read
    // after the step.
    struct Step {
        std::function<void(ScriptedInput&)> act;
        std::optional<P> phase;  // none: gone
        Vec2 position, delta;
    };
    // Two moves in one frame merge: the position is the last one and the delta covers the whole
    // way, (15, 26) - (10, 20) = (5, 6). A move to the place where the finger already is counts as
    // Stationary.
    std::vector<Step> steps = {
        {[](auto& s) {
             s.TouchDown(3, {10, 20});
         },
         P::Began,
         {10, 20},
         {0, 0}},
        {[](auto&) {}, P::Stationary, {10, 20}, {0, 0}},
        {[](auto& s) {
             s.MoveTo(3, {15, 20});
             s.MoveTo(3, {15, 26});
         },
         P::Moved,
         {15, 26},
         {5, 6}},
        {[](auto&) {}, P::Stationary, {15, 26}, {0, 0}},
        {[](auto& s) {
             s.MoveTo(3, {15, 26});
         },
         P::Stationary,
         {15, 26},
         {0, 0}},
        {[](auto& s) { s.TouchUp(3); }, P::Ended, {15, 26}, {0, 0}},
        {[](auto&) {}, std::nullopt, {}, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].act(script);
        Frame();
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        std::optional<Touch> t = TouchOf(3);
        // Presence is compared before either optional is read; the last row expects no touch and
        // skips the remaining checks.
        ASSERT_EQ(t.has_value(), steps[i].phase.has_value());
        if (!t) continue;
        EXPECT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(t->phase, *steps[i].phase);
        EXPECT_EQ(t->position, steps[i].position);
        EXPECT_EQ(t->deltaPosition, steps[i].delta);
    }
}

TEST_F(InputTest, ATapWithinOneFrameStillBeginsBeforeItEnds) {
    script.TouchDown(0, {5, 5});
    script.MoveTo(0, {7, 5});
    script.TouchUp(0);
    // All three events arrive together, but the lift is held back. This frame shows Began, already
    // at the moved place (7, 5), the next shows Ended, and the third shows nothing.
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(7, 5));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, P::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheirIdsAndAReusedIdStartsAFreshTouch) {
    script.TouchDown(0, {1, 1});
    script.TouchDown(1, {2, 2});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    script.TouchUp(0);
    script.TouchDown(0, {9, 9});  // the id comes back in the same frame
    script.TouchCancel(1);
    Frame();
    // The old touch ends at its own place (1, 1) while the new one at (9, 9) waits a frame, so one
    // id never stands for two touches at once.
    EXPECT_EQ(TouchOf(0)->phase, P::Ended);
    EXPECT_EQ(TouchOf(0)->position, Vec2(1, 1));
    EXPECT_EQ(TouchOf(1)->phase, P::Canceled);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(TouchOf(0)->phase, P::Began);
    EXPECT_EQ(TouchOf(0)->position, Vec2(9, 9));
    // Finger 1 was canceled a frame ago and has left the list, so index 1 is out of range.
    EXPECT_THROW(Input::GetTouch(1), Error);
}

// Records, frame by frame, what the left button reports.
struct ButtonLog {
    int downs = 0, ups = 0, heldFrames = 0;
    // Each true adds 1, so this has to be called exactly once after each frame for the totals to
    // count frames.
    void Read() {
        downs += Input::GetMouseButtonDown(0);
        ups += Input::GetMouseButtonUp(0);
        heldFrames += Input::GetMouseButton(0);
    }
};

TEST_F(InputTest, TheFirstTouchIsTheLeftButtonAndMovesTheMouse) {
    ButtonLog b;
    script.TouchDown(0, {40, 30});
    Frame();
    b.Read();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(40, 30));

    script.TouchDown(1, {80, 80});  // a second finger presses nothing more
    script.MoveTo(0, {45, 35});
    Frame();
    b.Read();
    EXPECT_EQ(Input::mousePosition(), Vec2(45, 35));

    script.TouchUp(0);  // the first lifts: the button goes up though a finger stays
    script.MoveTo(1, {90, 90});
    Frame();
    b.Read();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The remaining finger moved to (90, 90) but does not inherit the mouse, which stays where the
    // first finger left it.
    EXPECT_EQ(Input::mousePosition(), Vec2(45, 35));

    script.TouchUp(1);
    Frame();
    b.Read();
    Frame();
    b.Read();
    EXPECT_EQ(b.downs, 1);
    EXPECT_EQ(b.ups, 1);
    // Of the five frames read, the button is held in the first two; in the third it goes up and no
    // longer counts as held.
    EXPECT_EQ(b.heldFrames, 2);
}

// A platform that also reports its own mouse events for a touch must not make two presses.
TEST_F(InputTest, MouseEventsMadeFromATouchDoNotPressTwice) {
    ButtonLog b;
    script.TouchDown(0, {10, 10});
    script.MouseMove({10, 10});
    // The left button now has two holders, the finger and the mouse. It goes down with the first
    // and comes up only when the last lets go, which makes one press in all.
    script.MouseDown(0);
    Frame();
    b.Read();
    script.TouchUp(0);
    Frame();
    b.Read();
    EXPECT_TRUE(Input::GetMouseButton(0));  // the mouse's own button is still down
    script.MouseUp(0);
    Frame();
    b.Read();
    Frame();
    b.Read();
    EXPECT_EQ(b.downs, 1);
    EXPECT_EQ(b.ups, 1);
}

TEST_F(InputTest, TouchesLeaveTheMouseAloneWhenNotSimulatingIt) {
    // Switched off before the touch arrives, so the finger at (50, 50) neither presses the button
    // nor moves the mouse from (3, 4).
    InputSystem::current().state().simulateMouseWithTouches = false;
    script.MouseMove({3, 4});
    script.TouchDown(0, {50, 50});
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(3, 4));
}

TEST_F(InputTest, AClickWithinOneFrameReadsDownAndUpButNotHeld) {
    // Unlike a tap, a click is not spread over two frames: down and up both read true at once, and
    // held is false because the button is up by the end of the frame. Button 1 gets no release and
    // stays held.
    script.Click({12, 34});
    script.MouseDown(1);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vec2(12, 34));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputTest, KeysAreDownHeldAndUpInTheirFrames) {
    // A key can be given by name or by value; "t" and Key::T are the same key, as are "right
    // shift" and Key::RightShift.
    script.KeyDown("t");
    script.KeyDown(Key::RightShift);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("t"));
    EXPECT_TRUE(Input::GetKey(Key::T));
    EXPECT_TRUE(Input::GetKey("right shift"));
    EXPECT_TRUE(Input::anyKeyDown());
    script.KeyDown("t");  // a repeat while held
    Frame();
    // The repeated event does not count as a new press, because the key was already down.
    EXPECT_FALSE(Input::GetKeyDown("t"));
    EXPECT_TRUE(Input::GetKey("t"));
    script.KeyUp("t");
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("t"));
    EXPECT_FALSE(Input::GetKey("t"));
    EXPECT_TRUE(Input::GetKey("right shift"));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp("t"));

    try {
        Input::GetKeyDown("hyper");
        ADD_FAILURE() << "an unknown key name was accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("'hyper'"), std::string::npos) << e.what();
    }
}

TEST(KeyNames, EveryKeyHasItsOwnNameAndIsFoundByIt) {
    for (int k = 1; k < kKeyCount; ++k) {
        Key key = static_cast<Key>(k);
        ASSERT_FALSE(KeyName(key).empty()) << "key " << k;
        // Two keys sharing a name would fail here, since the lookup can return only one of them.
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(KeyFromName("F1"), Key::F1);
    // The plain lookup answers an unknown name with None, whereas Input::GetKeyDown throws an
    // Error for it.
    EXPECT_EQ(KeyFromName("nope"), Key::None);
}

TEST_F(InputTest, GoingToTheBackgroundLetsGoOfEverything) {
    script.TouchDown(0, {10, 10});
    script.KeyDown("space");
    script.MouseDown(1);
    Frame();
    script.TouchDown(1, {20, 20});  // arrives just before the pause
    // Pausing and resuming with no frame between still releases everything, and the next frame
    // shows it. Finger 1 had not been seen yet, so it first gets its Began and is canceled one
    // frame later.
    runtime.SetPaused(true);
    runtime.SetPaused(false);
    Frame();
    EXPECT_EQ(TouchOf(0)->phase, P::Canceled);
    EXPECT_EQ(TouchOf(1)->phase, P::Began);
    EXPECT_TRUE(Input::GetKeyUp("space"));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    // Nobody pressed button 0 directly; finger 0 was holding it, so canceling that touch lets it
    // go.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(TouchOf(1)->phase, P::Canceled);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::anyKey());
}

// What arrived before each frame, pushed again before the same frames of a new run, gives
// the same frames — including touches whose lift had to wait a frame.
TEST(InputReplay, ArrivedEventsReplayTheSameFrames) {
    using Frames = std::vector<std::vector<Touch>>;
    // One list for each frame, because the phases depend on which events arrive together.
    std::vector<std::vector<InputEvent>> recorded;
    Frames original, replayed;
    {
        // Each run has a Runtime in its own block, so the first is destroyed before the second is
        // made and no input state carries over.
        Runtime runtime;
        ScriptedInput script;
        // Finger 0 taps within the first frame, and finger 1 lifts and comes down again within the
        // third. The two empty steps at the end give the touch that was held back frames to appear
        // in.
        std::vector<std::function<void()>> acts = {
            [&] {
                script.TouchDown(0, {1, 1});
                script.TouchUp(0);
                script.TouchDown(1, {4, 4});
            },
            [&] {
                script.MoveTo(1, {5, 6});
            },
            [&] {
                script.TouchUp(1);
                script.TouchDown(1, {7, 7});
            },
            [] {},
            [] {},
        };
        for (auto& act : acts) {
            act();
            runtime.StepFrame();
            // Read after the step and before the next, so the list holds the events of this frame
            // alone.
            recorded.push_back(InputSystem::current().arrivedEvents());
            original.push_back(Input::touches());
        }
    }
    {
        Runtime runtime;
        for (auto& events : recorded) {
            for (auto& e : events) InputSystem::current().Push(e);
            runtime.StepFrame();
            replayed.push_back(Input::touches());
        }
    }
    // The lengths are asserted first, here and for each frame, because the loops index both sides
    // with the same number.
    ASSERT_EQ(original.size(), replayed.size());
    for (std::size_t f = 0; f < original.size(); ++f) {
        ASSERT_EQ(original[f].size(), replayed[f].size()) << "frame " << f;
        for (std::size_t i = 0; i < original[f].size(); ++i) {
            EXPECT_EQ(original[f][i].fingerId, replayed[f][i].fingerId);
            EXPECT_EQ(original[f][i].phase, replayed[f][i].phase);
            EXPECT_EQ(original[f][i].position, replayed[f][i].position);
        }
    }
    EXPECT_EQ(original[3].size(), 1u);  // finger 1's second touch, still on
}

}  // namespace
