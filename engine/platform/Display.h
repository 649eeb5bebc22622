// Full screen, the window's size and the display's resolution, as the game asks for them.
// The open Window answers; a run without one (headless) or a window that cannot do what
// is asked logs one warning per kind of request, names the platform, and goes on.
#pragma once
#include <functional>
#include "engine/render/PixelSize.h"

namespace engine {

// How a window (or a test) serves the display requests. Unset members cannot be served.
struct DisplayHooks {
    std::function<bool()> isFullScreen;
    std::function<void(bool fullScreen)> setFullScreen;
    std::function<void(int width, int height)> setWindowSize;
    std::function<PixelSize()> windowSize;         // pixels of the drawable
    std::function<PixelSize()> displayResolution;  // pixels of the display's current mode
};

namespace Display {

bool isFullScreen();
void SetFullScreen(bool fullScreen);
// Full screen at the display's current resolution, or a window of width × height pixels.
void SetResolution(int width, int height, bool fullScreen);
// 0 × 0 when there is nothing to ask.
PixelSize windowSize();
PixelSize displayResolution();

// From now on these hooks answer; empty hooks go back to the open Window.
void SetHooks(DisplayHooks hooks);

}  // namespace Display
}  // namespace engine
