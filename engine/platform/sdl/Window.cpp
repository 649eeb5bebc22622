/*
 * Opens the engine's window through SDL2 and turns SDL events into pause, resize and full-screen
 * notifications. Construction goes in order through video driver, GL attributes, window, context,
 * swap interval and event watch, and the destructor takes these down again. The event watch only
 * records what happened in atomics; DispatchNotifications later compares them with the state it
 * last raised and calls the listeners. A failed start shuts video down again and leaves gWindow
 * null, so another attempt is possible.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine {
namespace {
// Set as the constructor's last step, so current() never returns a half-built window.
Window* gWindow = nullptr;

SDL_Window* Sdl(void* w) {
    return static_cast<SDL_Window*>(w);
}

std::string DriverName() {
    // SDL answers null while video is not started.
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "none";
}

// Drivers that draw into memory only ("evdev" is the dummy one reading the keyboard):
// fine when asked for by name, never as a fallback.
bool Headless(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// "x11,wayland,KMSDRM": the drivers worth trying for a window a player can see. Wayland
// needs XDG_RUNTIME_DIR for its socket (unless WAYLAND_DISPLAY is a full path); without
// it libwayland only prints a complaint, so it is not tried.
std::string DisplayDrivers() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool waylandReachable = (runtime && *runtime) || (wayland && *wayland == '/');
    std::string names;
    // SDL lists its drivers in the order it would try them itself, and the joined names keep that
    // order.
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string d = SDL_GetVideoDriver(i);
        if (Headless(d) || (d == "wayland" && !waylandReachable)) continue;
        names += (names.empty() ? "" : ",") + d;
    }
    return names;
}

std::string Readable(std::string list) {
    // The search resumes two characters on, past the ", " just written, or it would find the same
    // comma for ever. In "x11,KMSDRM" the comma is at 3 and the search goes on at 5, the "K".
    for (size_t at = list.find(','); at != std::string::npos; at = list.find(',', at + 2))
        list.replace(at, 1, ", ");
    return list.empty() ? "no display driver is built in" : "tried " + list;
}

// A driver named in SDL_VIDEODRIVER is taken as asked, memory-only ones included, and its failure
// is a plain Error. An unset or empty variable leads to the display drivers, whose failure is a
// NoDisplayError that callers can tell apart.
void StartVideo() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw Error("cannot start SDL video driver '" + std::string(asked) +
                        "': " + SDL_GetError());
        return;
    }
    // Only the display drivers: SDL must not fall back to drawing into memory.
    std::string drivers = DisplayDrivers();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    bool started = !drivers.empty() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The driver that really started is checked as well; a memory-only one is shut down again and
    // counts as no display.
    if (started && !Headless(DriverName())) return;
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw NoDisplayError("no display to open a window on (" + Readable(drivers) + ")");
}
}  // namespace

Window::Window(const WindowSettings& settings) {
    if (gWindow) throw Error("a Window is already open; the engine draws into one window");
    StartVideo();

    // ES 3.0 everywhere: phones, Mesa on desktops and WebGL2 take the same shaders.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // These attributes must be set before the window and context are made, since SDL reads them at
    // that point; later changes would not affect either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Alpha in the framebuffer lets screenshots keep transparency where nothing was drawn.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // 2D drawing is ordered by sort keys, not by a depth test.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // The handles stay in locals until both exist. A constructor that throws runs no destructor,
    // so each failure below has to undo the earlier steps itself.
    SDL_Window* w =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.width, settings.height, flags);
    if (!w) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("cannot open a window on video driver '" + DriverName() + "': " + why);
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        // The reason and the driver's name are both read before the teardown, which can replace
        // the first and clears the second.
        std::string why = SDL_GetError();
        std::string driver = DriverName();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw Error("cannot create an OpenGL ES 3.0 context on video driver '" + driver +
                    "': " + why);
    }
    window_ = w;
    context_ = ctx;
    SDL_GL_MakeCurrent(w, ctx);
    if (settings.vsync) {
        // vsync_ records what the driver granted, not what was asked: SDL returns 0 only when the
        // interval was accepted.
        vsync_ = SDL_GL_SetSwapInterval(1) == 0;
        if (!vsync_)
            Log::Warning("vsync is not available on video driver '" + DriverName() +
                         "': frames are paced by the frame loop only");
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // The starting point for DispatchNotifications, so the first OnResized is raised only for a
    // real change.
    lastDrawable_ = drawableSize();
    // SDL keeps this raw pointer, so the window may not move in memory and the destructor must
    // remove the watch. It comes after window_ is set because the watch reads it.
    SDL_AddEventWatch(&Window::EventWatch, this);
    gWindow = this;
}

Window::~Window() {
    // The watch goes first, so no event reaches a window that is being taken down. The context
    // then goes before the window it was made for.
    SDL_DelEventWatch(&Window::EventWatch, this);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Sdl(window_));
    // Balances the SDL_InitSubSystem in StartVideo; SDL counts these calls.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (gWindow == this) gWindow = nullptr;
}

Window* Window::current() {
    return gWindow;
}

PixelSize Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(Sdl(window_), &w, &h);
    return {w, h};
}

PixelSize Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(Sdl(window_), &w, &h);
    return {w, h};
}

PixelSize Window::displaySize() const {
    SDL_DisplayMode mode{};
    int index = SDL_GetWindowDisplayIndex(Sdl(window_));
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) {
        // The drawable size is also in pixels, so the fallback keeps the unit callers expect.
        WarnOnce(warnedDisplay_, "the display mode is not reported on video driver '" +
                                     DriverName() + "': the window's size stands in for it");
        return drawableSize();
    }
    return {mode.w, mode.h};
}

std::optional<float> Window::displayDpi() const {
    float diagonal = 0, horizontal = 0, vertical = 0;
    int index = SDL_GetWindowDisplayIndex(Sdl(window_));
    if (index < 0 || SDL_GetDisplayDPI(index, &diagonal, &horizontal, &vertical) != 0)
        return std::nullopt;
    // The game measures the picture's height in inches, so the vertical figure fits best.
    if (vertical > 0) return vertical;
    // A zero figure means unknown even when the call succeeded, so the diagonal is tried next and
    // then nothing is reported.
    if (diagonal > 0) return diagonal;
    return std::nullopt;
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(Sdl(window_), width, height);
}

bool Window::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test also
    // holds for the desktop mode used here.
    return (SDL_GetWindowFlags(Sdl(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
    if (this->fullscreen() == fullscreen) return;
    if (SDL_SetWindowFullscreen(Sdl(window_), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        WarnOnce(warnedFullscreen_, "full screen cannot be switched on video driver '" +
                                        DriverName() + "': " + SDL_GetError());
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(Sdl(window_), title.c_str());
}

void Window::SetIcon(const Image& icon) {
    if (icon.empty()) return;
    // The surface borrows the image's pixels instead of copying them, so icon must outlive it. The
    // pitch is in bytes at four per pixel: a 64-pixel row takes 256.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.data()), icon.width(), icon.height(), 32, icon.width() * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(std::string("the window icon cannot be set: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(Sdl(window_), surface);
    // Frees only the surface: the pixels still belong to icon, and SDL has made its own copy for
    // the window.
    SDL_FreeSurface(surface);
}

std::string Window::videoDriver() const {
    return DriverName();
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(Sdl(window_), static_cast<SDL_GLContext>(context_));
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(Sdl(window_));
}

// SDL calls this as an event is added to its queue, before anyone polls it. Listeners are not
// called from here because the thread may not be the main one.
int Window::EventWatch(void* self, SDL_Event* event) {
    auto* win = static_cast<Window*>(self);
    const SDL_Event& e = *event;
    switch (e.type) {
        // Background and minimised are one state: the last word on it counts.
        case SDL_APP_WILLENTERBACKGROUND:
            win->hidden_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            win->hidden_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(Sdl(win->window_))) break;
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) win->hidden_ = true;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                win->hidden_ = false;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) win->unfocused_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) win->unfocused_ = false;
            break;
        case SDL_KEYDOWN: {
            // Key repeats are skipped, so holding F11 counts as one press.
            if (!win->shortcuts_ || e.key.repeat) break;
            SDL_Keycode key = e.key.keysym.sym;
            bool altEnter =
                (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || altEnter) ++win->pendingToggles_;
            break;
        }
        default:
            break;
    }
    // SDL ignores what a watch returns; the event stays in the queue for the poller.
    return 1;
}

void Window::DispatchNotifications() {
    // Minimising may set both flags, yet listeners hear true once, and false only after both have
    // cleared. Leaving and returning between two calls raises nothing.
    bool away = hidden_ || unfocused_;
    if (away != pausedRaised_) {
        // Stored before raising, so a listener that asks paused() gets the new answer.
        pausedRaised_ = away;
        onPause_.Raise(pausedRaised_);
    }
    // Two presses within one frame cancel out, as they would a frame apart.
    if (pendingToggles_.exchange(0) % 2 == 1) {
        SetFullscreen(!fullscreen());
        // The state is read back from SDL, so listeners get the window's actual mode even when the
        // platform refused the switch.
        onFullscreenToggled_.Raise(fullscreen());
    }
    // Compared rather than taken from size events: moving to a display of another density
    // changes the pixels without one.
    PixelSize now = drawableSize();
    if (now != lastDrawable_) {
        lastDrawable_ = now;
        onResized_.Raise(now);
    }
}

// Each kind of warning passes its own flag, so one does not silence another. The flags are mutable
// because const queries such as displaySize warn too.
void Window::WarnOnce(bool& warned, const std::string& what) const {
    if (warned) return;
    warned = true;
    Log::Warning(what);
}

}  // namespace engine
