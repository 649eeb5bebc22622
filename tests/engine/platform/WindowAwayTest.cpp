// The window tells the game when the player is away (minimised, another window focused)
// and switches full screen on F11 and Alt+Enter. Events are pushed as the desktop would
// send them, through SDL's queue, to a hidden offscreen window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>
#include "engine/core/Log.h"
#include "engine/platform/Window.h"

using namespace engine;

namespace {
class WindowAwayTest : public ::testing::Test {
protected:
    WindowAwayTest() : window({.width = 320, .height = 240, .hidden = true}) {
        window.OnPause().Add([this](bool paused) { pauses.push_back(paused); });
        window.OnFullscreenToggled().Add([this](bool now) { toggles.push_back(now); });
    }
    ~WindowAwayTest() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    void Send(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
        window.DispatchNotifications();
    }
    void Press(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
    }

    LogCapture log;  // the offscreen driver's own warnings stay out of the output
    Window window;
    std::vector<bool> pauses, toggles;
};
}  // namespace

TEST_F(WindowAwayTest, LosingTheFocusPausesUntilItComesBack) {
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(window.paused());
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(window.paused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowAwayTest, ThePauseLastsWhileAnyReasonHolds) {
    Send(SDL_WINDOWEVENT_MINIMIZED);
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    // Focus back on a window still minimised: still away.
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(window.paused());
    Send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(window.paused());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

TEST_F(WindowAwayTest, ShortcutsSwitchFullScreenOnlyWhenEnabled) {
    Press(SDLK_F11);
    window.DispatchNotifications();
    EXPECT_TRUE(toggles.empty());

    window.EnableFullscreenShortcuts(true);
    bool before = window.fullscreen();
    Press(SDLK_F11);
    window.DispatchNotifications();
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_NE(window.fullscreen(), before);
    EXPECT_EQ(toggles.back(), window.fullscreen());

    // A held key's repeats, Enter without Alt and other keys switch nothing.
    Press(SDLK_F11, KMOD_NONE, true);
    Press(SDLK_RETURN);
    Press(SDLK_F10, KMOD_LALT);
    window.DispatchNotifications();
    EXPECT_EQ(toggles.size(), 1u);

    Press(SDLK_RETURN, KMOD_RALT);
    window.DispatchNotifications();
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(window.fullscreen(), before);
}
