// The window under SDL's offscreen driver: sizes, the dpi the platform does not report,
// one window at a time, the pause notifications and resizing as the renderer sees it.
// The platform's events are pushed through SDL itself, as the system would send them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>
#include "engine/core/Error.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

WindowSettings Small() {
    WindowSettings s;
    s.width = 120;
    s.height = 80;
    s.hidden = true;
    return s;
}

void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

// For the window whose context is current: the one the test opened.
void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&e);
}

TEST(WindowTest, OpensAnEs3ContextOfTheAskedSizeAndReportsTheDisplay) {
    Window window(Small());
    EXPECT_EQ(Window::current(), &window);
    EXPECT_EQ(window.size(), (PixelSize{120, 80}));
    EXPECT_EQ(window.drawableSize(), (PixelSize{120, 80}));
    PixelSize display = window.displaySize();
    EXPECT_GT(display.width, 0);
    EXPECT_GT(display.height, 0);
    if (window.videoDriver() == "offscreen") {
        EXPECT_FALSE(window.displayDpi().has_value());
    }

    // One window at a time: the renderer draws into the one there is.
    try {
        Window second(Small());
        ADD_FAILURE() << "a second window opened";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("already open"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Window::current(), &window);
}

TEST(WindowTest, FullScreenSwitchesOnAndOff) {
    Window window(Small());
    window.SetFullscreen(true);
    EXPECT_TRUE(window.fullscreen());
    window.SetFullscreen(false);
    EXPECT_FALSE(window.fullscreen());
}

TEST(WindowTest, BackgroundAndForegroundArriveOnceEachWhenDispatched) {
    Window window(Small());
    std::vector<bool> heard;
    window.OnPause().Add([&](bool paused) { heard.push_back(paused); });

    Push(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(heard.empty()) << "raised before the main loop dispatched it";
    window.DispatchNotifications();
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_TRUE(window.paused());

    // Minimising while already in the background changes nothing.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window.DispatchNotifications();
    EXPECT_EQ(heard, (std::vector<bool>{true}));

    Push(SDL_APP_DIDENTERFOREGROUND);
    window.DispatchNotifications();
    window.DispatchNotifications();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window.DispatchNotifications();
    // Gone and back between two frames: the last word counts.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST(WindowTest, ResizingReachesListenersAndTheCameras) {
    Window window(Small());
    LogCapture log;
    Runtime runtime;
    RenderSystem& render = RenderSystem::current();
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);

    std::vector<PixelSize> sizes;
    window.OnResized().Add([&](PixelSize s) { sizes.push_back(s); });
    window.SetSize(100, 100);
    window.DispatchNotifications();
    EXPECT_EQ(sizes, (std::vector<PixelSize>{{100, 100}}));
    EXPECT_EQ(render.targetSize(), (PixelSize{100, 100}));
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    runtime.StepFrame();
    EXPECT_EQ(render.lastFrame().passes.at(0).viewport, (PixelRect{0, 0, 100, 100}));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace
