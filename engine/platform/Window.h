// The application's one window and its OpenGL ES 3.0 drawing context (SDL2 underneath).
// It also reports the display (size, dpi), switches full screen, and tells the app when it
// goes to the background and comes back. Works headless only when SDL_VIDEODRIVER=offscreen
// asks for it; without a display it throws NoDisplayError instead of drawing into nothing.
#pragma once
#include <atomic>
#include <optional>
#include <string>
#include "engine/core/Error.h"
#include "engine/core/Event.h"
#include "engine/render/PixelSize.h"

union SDL_Event;

namespace engine {

class Image;

// No video driver could reach a display (no X server, no Wayland compositor). SDL would
// otherwise fall back to its offscreen driver and the game would run unseen for ever.
class NoDisplayError : public Error {
public:
    using Error::Error;
};

struct WindowSettings {
    std::string title = "Loose Ends";
    // In screen coordinates; the drawable may have more pixels on high-dpi displays.
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;
};

class Window {
public:
    // Opens the window and makes its GLES 3.0 context current. Throws engine::Error naming
    // the video driver when SDL, the window or the context cannot be made, or when a
    // window already exists.
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The open window, or null: the render system draws to it when there is one.
    static Window* current();

    // Window size in screen coordinates, and the drawable size in pixels (what the GPU
    // draws into; larger on high-dpi displays).
    PixelSize size() const;
    PixelSize drawableSize() const;
    // The current mode of the display the window is on, in pixels.
    PixelSize displaySize() const;
    // Dots per inch of that display; empty when the platform does not report it (Xvfb,
    // the offscreen driver and many desktops).
    std::optional<float> displayDpi() const;

    // Sets the window's size in screen coordinates (not while full screen).
    void SetSize(int width, int height);

    bool fullscreen() const;
    // Full screen at the desktop's resolution, or back to a window. A platform that cannot
    // switch logs one warning and the window stays as it is.
    void SetFullscreen(bool fullscreen);
    void SetTitle(const std::string& title);
    // The picture the desktop shows for the window (task bar, title bar); RGBA pixels.
    void SetIcon(const Image& icon);

    bool vsync() const { return vsync_; }
    // The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string videoDriver() const;

    void MakeCurrent();
    // Shows what was drawn since the last call (waits for vsync when it is on).
    void SwapBuffers();

    // Raised on the main thread by DispatchNotifications: true when the app goes to the
    // background, the window is minimised or loses the keyboard focus, false when all of
    // these are over. Pair it with Runtime::SetPaused.
    Event<bool>& OnPause() { return onPause_; }
    // The drawable size changed (pixels).
    Event<PixelSize>& OnResized() { return onResized_; }
    bool paused() const { return pausedRaised_; }
    // Raises the notifications that platform events left since the last call. SDL may
    // report them from another thread (mobile), so they are only collected there; the main
    // loop calls this once per frame, after whoever polls SDL events has done so.
    void DispatchNotifications();

    // F11 and Alt+Enter switch full screen (on desktops); the switch happens in
    // DispatchNotifications. Off by default: tests and the runner press no such keys.
    void EnableFullscreenShortcuts(bool enabled) { shortcuts_ = enabled; }
    // Raised by DispatchNotifications after a shortcut switched full screen (the new state).
    Event<bool>& OnFullscreenToggled() { return onFullscreenToggled_; }

private:
    static int EventWatch(void* self, SDL_Event* event);
    void WarnOnce(bool& warned, const std::string& what) const;

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
    // Why the window is away, each set by the event watch (possibly on another thread):
    // in the background or minimised, and without the keyboard focus.
    std::atomic<bool> hidden_{false}, unfocused_{false};
    std::atomic<int> pendingToggles_{0};
    bool shortcuts_ = false;
    bool pausedRaised_ = false;
    PixelSize lastDrawable_{};
    Event<bool> onPause_;
    Event<PixelSize> onResized_;
    Event<bool> onFullscreenToggled_;
    mutable bool warnedFullscreen_ = false;
    mutable bool warnedDisplay_ = false;
};

}  // namespace engine
