/*
 * Serves full-screen and size requests through optional callbacks, either those installed with
 * SetHooks or ones built from the current Window. Each request fetches the callbacks afresh and
 * checks the one it needs. If that is unset, isFullScreen quietly gives false, while the other
 * requests log a warning and do nothing or return an empty size. One static State holds the
 * installed hooks and the flags that stop warnings repeating.
 */
#include "engine/platform/Display.h"

#include <string>
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"

namespace engine::Display {
namespace {
struct State {
    DisplayHooks hooks;
    bool hooked = false;
    bool warnedFullScreen = false, warnedSize = false, warnedQuery = false;
};
State& state() {
    static State s;
    return s;
}

// The open window's answers, looked up at each call: windows come and go (tests, runner).
DisplayHooks WindowHooks() {
    DisplayHooks h;
    Window* w = Window::current();
    if (!w) return h;
    // The lambdas hold a bare Window pointer, so these hooks are for use within the current call
    // and must not be stored.
    h.isFullScreen = [w] { return w->fullscreen(); };
    h.setFullScreen = [w](bool on) { w->SetFullscreen(on); };
    h.windowSize = [w] { return w->drawableSize(); };
    h.displayResolution = [w] { return w->displaySize(); };
    // setWindowSize is left unset, so a windowed SetResolution answered by the Window ends in a
    // warning.
    return h;
}

DisplayHooks Hooks() {
    // Installed hooks replace the Window entirely; a member they leave unset is not filled in from
    // it.
    return state().hooked ? state().hooks : WindowHooks();
}

void WarnOnce(bool& warned, const std::string& what) {
    if (warned) return;
    warned = true;
    Log::Warning(what + " on " + PlatformKindName(Platform::kind()) +
                 (Window::current() || state().hooked ? "" : ": no window is open"));
}
}  // namespace

bool isFullScreen() {
    DisplayHooks h = Hooks();
    return h.isFullScreen ? h.isFullScreen() : false;
}

void SetFullScreen(bool fullScreen) {
    DisplayHooks h = Hooks();
    if (!h.setFullScreen)
        return WarnOnce(state().warnedFullScreen, "full screen cannot be switched");
    h.setFullScreen(fullScreen);
}

void SetResolution(int width, int height, bool fullScreen) {
    SetFullScreen(fullScreen);
    // Width and height are ignored in full screen. Otherwise full screen is left first, and only
    // then is the window resized.
    if (fullScreen) return;
    DisplayHooks h = Hooks();
    if (!h.setWindowSize) return WarnOnce(state().warnedSize, "the window size cannot be set");
    h.setWindowSize(width, height);
}

PixelSize windowSize() {
    DisplayHooks h = Hooks();
    if (!h.windowSize) {
        // Shares its flag with displayResolution, so whichever fails first logs for both.
        WarnOnce(state().warnedQuery, "the window and display sizes cannot be read");
        return {};
    }
    return h.windowSize();
}

PixelSize displayResolution() {
    DisplayHooks h = Hooks();
    if (!h.displayResolution) {
        WarnOnce(state().warnedQuery, "the window and display sizes cannot be read");
        return {};
    }
    return h.displayResolution();
}

void SetHooks(DisplayHooks hooks) {
    State& s = state();
    // Must be worked out before the move below, which takes the callbacks out of the parameter.
    s.hooked = hooks.isFullScreen || hooks.setFullScreen || hooks.setWindowSize ||
               hooks.windowSize || hooks.displayResolution;
    s.hooks = std::move(hooks);
    // New hooks may lack different members, so each warning may appear once more.
    s.warnedFullScreen = s.warnedSize = s.warnedQuery = false;
}

}  // namespace engine::Display
