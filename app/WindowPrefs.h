// The window's size and full-screen state, remembered in the player's preferences from one
// run to the next (keys "window.width", "window.height", "window.fullscreen").
#pragma once

namespace app {

struct WindowState {
    int width = 1280;  // screen coordinates, of the window when not full screen
    int height = 720;
    bool fullscreen = false;
};

inline constexpr int kMinWindowSide = 320;
inline constexpr int kMaxWindowSide = 16384;

// What the last run left; the defaults for a first run. A damaged value (a size out of
// range, a state neither 0 nor 1) is left out with one warning naming the key.
WindowState LoadWindowState();
// Keeps the state for the next run. A size out of range is not kept (the last good one stays).
void SaveWindowState(const WindowState& state);

}  // namespace app
