// The SDL source, fed with the events SDL would hand the main loop (under the offscreen
// video driver, as the tests run).
#include <SDL.h>

#include <cstring>
#include <limits>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;

// Fills SDL_Event records by hand and gives them straight to the input system, bypassing SDL's own
// queue, then steps one frame and reads the outcome through Input. The constructor's order
// matters: SDL's video part first, then the window, then UseSdl. The pointer helpers stamp their
// events with that window's id, and the expected positions are its 200 x 100 pixels with y counted
// from the bottom. Events sent between two Frame calls are all seen by the second of them.
class SdlEventSourceTest : public EngineTest {
protected:
    SdlEventSourceTest() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        window = SDL_CreateWindow("input", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        if (!window) throw std::runtime_error(SDL_GetError());
        input.UseSdl();
    }
    ~SdlEventSourceTest() override {
        // The window goes before SDL_Quit shuts down the video part it belongs to. The base class
        // is torn down after this body, so the engine outlives SDL here.
        SDL_DestroyWindow(window);
        SDL_Quit();
    }

    void Send(const SDL_Event& e) { input.HandleSdlEvent(&e); }
    // x and y are fractions of the window from its top left, as SDL reports fingers. The touch
    // device is the same for every finger, so only the finger id tells them apart.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = SDL_GetWindowID(window);
        Send(e);
    }
    // A which of 0 stands for a real mouse here; SDL_TOUCH_MOUSEID marks a mouse event that was
    // made from a touch.
    void Motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.windowID = SDL_GetWindowID(window);
        Send(e);
    }
    void Button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(window);
        Send(e);
    }
    void KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        Send(e);
    }
    void Frame() { runtime.StepFrame(); }

    // Bound after the base class is constructed and before this class's constructor body runs, so
    // UseSdl can already be called on it there.
    InputSystem& input = InputSystem::current();
    SDL_Window* window = nullptr;
};

TEST_F(SdlEventSourceTest, FingersGetSmallIdsAndPixelsFromTheBottomLeft) {
    // 0.25 of 200 is 50 from the left; 0.25 of 100 is 25 from the top, so 75 from the bottom. The
    // second finger's y of 1.0 gives exactly 0.
    Finger(SDL_FINGERDOWN, 123456789, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 987654321, 0.5f, 1.0f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 75));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, Vec2(100, 0));
    EXPECT_TRUE(input.touchSupported());

    // A lifted finger stays in the list for one more frame as Ended, at the place of the lift: 100
    // - 0.5 * 100 = 50.
    Finger(SDL_FINGERUP, 123456789, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(50, 50));
    Finger(SDL_FINGERDOWN, 555, 0.1f, 0.1f);  // the freed id is given out again
    Finger(SDL_FINGERMOTION, 987654321, 0.6f, 1.0f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The index is not the finger id: once finger 0 has gone, finger 1 moves up to index 0 and the
    // new touch with the reused id 0 comes after it. The move from 0.5 to 0.6 of 200 pixels is the
    // delta of 20.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 20, 1e-4);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition.y, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

// A driver that reports a finger nowhere on any screen: such a down never becomes a touch
// (nor the touch body physics would make of it), such a move is dropped, and such a lift
// still ends the touch, where it last was. One warning says so.
TEST_F(SdlEventSourceTest, FingerPositionsNoScreenHasNeverReachTheFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Finger(SDL_FINGERDOWN, 11, nan, 0.5f);
    // 1e30 is a finite number, so a check for NaN and infinity alone would let this one through.
    Finger(SDL_FINGERDOWN, 12, 0.5f, 1e30f);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    Finger(SDL_FINGERDOWN, 13, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Read and not assumed, so the test leaves open whether the two refused downs used up ids.
    const int id = Input::GetTouch(0).fingerId;
    Finger(SDL_FINGERMOTION, 13, std::numeric_limits<float>::infinity(), 0.5f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 50));
    Finger(SDL_FINGERUP, 13, nan, nan);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, id);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 50));
    // Two downs, a move and a lift were bad, yet the count over the whole test is one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a position no screen has"));
}

TEST_F(SdlEventSourceTest, TheMouseIsInPixelsAndTouchMadeMouseEventsAreDropped) {
    // Mouse rows are whole pixels, so the flip is 100 - 1 - y: row 0 becomes 99 and row 99 becomes
    // 0. Fingers are flipped without the 1.
    Motion(10, 0);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 99));  // the top row

    // What SDL or the system makes of a touch: never a second press, never a move.
    Motion(150, 50, SDL_TOUCH_MOUSEID);
    Button(SDL_MOUSEBUTTONDOWN, 150, 50, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 99));

    // No motion is sent first: the press itself carries the pointer to its own position.
    Button(SDL_MOUSEBUTTONDOWN, 20, 99);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(20, 0));  // the bottom row
    Button(SDL_MOUSEBUTTONUP, 20, 99);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlEventSourceTest, KeysComeByNameAndRepeatsAndLostFocusAreHandled) {
    KeyEvent(SDL_KEYDOWN, SDLK_t);
    KeyEvent(SDL_KEYDOWN, SDLK_RSHIFT);
    KeyEvent(SDL_KEYDOWN, SDLK_F1);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("t"));
    EXPECT_TRUE(Input::GetKeyDown("right shift"));
    EXPECT_TRUE(Input::GetKeyDown("f1"));
    KeyEvent(SDL_KEYUP, SDLK_t);
    // It arrives in the same frame as the release and after it; taken as a press, it would leave
    // the key held with no release to follow.
    KeyEvent(SDL_KEYDOWN, SDLK_t, true);  // a repeat left over from before the release
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("t"));
    EXPECT_FALSE(Input::GetKey("t"));

    // Right shift and F1 are still down at this point. No key-up is sent for them, so the focus
    // event alone has to release both.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(lost);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("right shift"));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(SdlEventSourceTest, SdlsOwnTouchAndMouseMergingIsOff) {
    // A hint nobody set reads as null and fails here too, so both must have been switched off
    // explicitly. Left on, one finger could arrive both as a touch and as a mouse press.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    EXPECT_TRUE(input.mousePresent());  // a desktop
}

TEST_F(SdlEventSourceTest, NoCursorPicturesUnderTheOffscreenDriverIsOneWarning) {
    // The warning checked below names the driver, so the test means nothing under another one.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0) {
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    }
    auto image = std::make_shared<CursorImage>();
    image->width = image->height = 8;
    image->rgba.assign(8 * 8 * 4, 200);
    input.cursor().Set(image, {2, 2}, CursorMode::Auto);
    // The second argument differs, so this is a new request and not a repeat of the first, and it
    // must still add no second warning.
    input.cursor().Set(image, {3, 3}, CursorMode::Auto);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SDL offscreen cannot show cursor pictures"));
}

}  // namespace
