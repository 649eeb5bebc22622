/*
 * Translates SDL events into the engine's input events and gives the engine a cursor drawn by SDL.
 * InputSystem::UseSdl sets the hints, the first guess at which devices exist and the cursor
 * backend; after that each event goes through HandleSdlEvent to SdlEventSource::Handle. Handle
 * drops what it has no use for, converts keys, buttons and coordinates with the helpers here and
 * pushes the result into the InputSystem. What it keeps from one event to the next is the finger
 * table: an entry is made when a finger comes down and removed when it lifts.
 */
#include "engine/input/sdl/SdlEventSource.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

using T = InputEvent::Type;

// Four runs are mapped by distance from their first key, so Key must list letters, digits, F keys
// and Keypad1 to Keypad9 in SDL's order without gaps. SDLK_c lies 2 after SDLK_a and becomes
// Key::A + 2.
Key KeyFromSdl(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(int(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(int(Key::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(int(Key::F1) + (sym - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so the run starts at 1 and 0 has its own case below.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
        return static_cast<Key>(int(Key::Keypad1) + (sym - SDLK_KP_1));
    }
    switch (sym) {
        case SDLK_KP_0:
            return Key::Keypad0;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_LGUI:
            return Key::LeftCommand;
        case SDLK_RGUI:
            return Key::RightCommand;
        case SDLK_CAPSLOCK:
            return Key::CapsLock;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_LEFTBRACKET:
            return Key::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return Key::RightBracket;
        case SDLK_BACKSLASH:
            return Key::Backslash;
        case SDLK_SEMICOLON:
            return Key::Semicolon;
        case SDLK_QUOTE:
            return Key::Quote;
        case SDLK_BACKQUOTE:
            return Key::BackQuote;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_SLASH:
            return Key::Slash;
        default:
            // Handle drops events whose key is None.
            return Key::None;
    }
}

// SDL counts left, middle, right as 1, 2, 3; here right is 1 and middle 2. The -1 for other
// buttons makes Handle drop the event.
int ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// The window an event belongs to; the focused one when the event names none.
SDL_Window* WindowOf(Uint32 windowId) {
    // An id of 0 skips the lookup, and an id whose window is gone gives null; both fall through to
    // the focused window. The result is null when no window has focus.
    if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) return w;
    if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
    return SDL_GetMouseFocus();
}

struct Sizes {
    float pixelWidth = 0, pixelHeight = 0;  // the drawable, in pixels
    float scaleX = 1, scaleY = 1;           // pixels per window point
};

// Without a window the desktop mode of display 0 stands in, at one pixel per point; if SDL cannot
// tell that either, the size stays 0.
Sizes SizesOf(SDL_Window* window) {
    Sizes s;
    if (!window) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            s.pixelWidth = float(mode.w);
            s.pixelHeight = float(mode.h);
        }
        return s;
    }
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    s.pixelWidth = float(pw);
    s.pixelHeight = float(ph);
    // On a high-density display 800 points may be 1600 pixels, a scale of 2. A window of zero
    // width or height keeps scale 1 instead of dividing by zero.
    if (w > 0) s.scaleX = float(pw) / float(w);
    if (h > 0) s.scaleY = float(ph) / float(h);
    return s;
}

// Mouse coordinates are whole window points from the top: the top row of pixels becomes
// height − 1, the bottom row 0.
Vec2 MousePixels(Uint32 windowId, int x, int y) {
    // With a height of 600 pixels at scale 1, y = 0 becomes 599 and y = 599 becomes 0.
    Sizes s = SizesOf(WindowOf(windowId));
    return {float(x) * s.scaleX, s.pixelHeight - 1 - float(y) * s.scaleY};
}

// Finger coordinates are 0..1 across the window, from the top.
Vec2 FingerPixels(Uint32 windowId, float x, float y) {
    // Fractions are multiplied by the pixel size directly, so the point scale plays no part: y =
    // 0.25 in a height of 800 becomes 600.
    Sizes s = SizesOf(WindowOf(windowId));
    return {x * s.pixelWidth, (1 - y) * s.pixelHeight};
}

// Owns at most one custom cursor, current_, which is null while the default arrow is in use.
class SdlCursorBackend final : public CursorBackend {
public:
    ~SdlCursorBackend() override {
        // After SDL_Quit SDL has freed every cursor itself.
        if (current_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_FreeCursor(current_);
    }
    std::string platformName() const override {
        // The driver name is null until SDL's video part is initialised.
        const char* driver = SDL_GetCurrentVideoDriver();
        return std::string("SDL ") + (driver ? driver : "without video");
    }
    bool SetImage(const CursorImage& image, Vec2 hotspot) override {
        // SDL only reads the pixels while it makes the cursor.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32, image.width * 4,
            SDL_PIXELFORMAT_RGBA32);
        if (!surface) return false;
        // SDL refuses a hotspot outside the image, so it is pulled to the nearest edge: x = 40 on
        // a 32 pixel wide image becomes 31.
        int hx = std::clamp(int(hotspot.x), 0, image.width - 1);
        int hy = std::clamp(int(hotspot.y), 0, image.height - 1);
        SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hx, hy);
        SDL_FreeSurface(surface);
        // A failure up to here leaves the earlier cursor in use and still owned.
        if (!cursor) return false;
        // The new cursor is set before the old one is freed, because SDL falls back to the default
        // arrow when the active cursor is freed.
        SDL_SetCursor(cursor);
        if (current_) SDL_FreeCursor(current_);
        current_ = cursor;
        return true;
    }
    void SetDefault() override {
        // The default cursor belongs to SDL, so it is set but not kept in current_, where it would
        // later be freed.
        if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) SDL_SetCursor(arrow);
        if (current_) SDL_FreeCursor(current_);
        current_ = nullptr;
    }
    void ShowSystemCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

private:
    SDL_Cursor* current_ = nullptr;
};

}  // namespace

std::unique_ptr<CursorBackend> MakeSdlCursorBackend() {
    return std::make_unique<SdlCursorBackend>();
}

// An SDL finger is known by device and finger id together, since two touch devices may use the
// same finger id. With `create` false an unknown finger gives -1.
int SdlEventSource::FingerId(int64_t touchId, int64_t sdlFingerId, bool create) {
    for (const Finger& f : fingers_) {
        if (f.touchId == touchId && f.sdlFingerId == sdlFingerId) return f.id;
    }
    if (!create) return -1;
    int id = 0;
    // With ids 0 and 2 in use the loop stops at 1.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const Finger& f) { return f.id == id; })) {
        ++id;
    }
    fingers_.push_back({touchId, sdlFingerId, id});
    return id;
}

void SdlEventSource::ReleaseFinger(int id) {
    std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
}

void SdlEventSource::Handle(const void* sdlEvent, InputSystem& input) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // Moves that SDL or the system made up from a touch: the touch itself counts.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            // An event from a real mouse proves there is one, which is how a handheld gains a
            // mouse after UseSdl said it has none.
            input.SetMousePresent(true);
            input.Push({T::MouseMove, 0, MousePixels(e.motion.windowID, e.motion.x, e.motion.y)});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int button = ButtonFromSdl(e.button.button);
            // Leaves before anything is pushed, so an unmapped button does not move the mouse
            // either.
            if (button < 0) return;
            Vec2 at = MousePixels(e.button.windowID, e.button.x, e.button.y);
            input.SetMousePresent(true);
            // The move goes in ahead of the button, so the press or release happens at its own
            // position even if no motion event came before it.
            input.Push({T::MouseMove, 0, at});
            input.Push({e.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp, button, at});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            input.SetTouchSupported(true);
            // Only a finger coming down may get a new id. A motion or lift of a finger not in the
            // table, for instance after Forget, gives -1 and is dropped.
            int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;
            Vec2 at = FingerPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
            T type = e.type == SDL_FINGERDOWN ? T::TouchDown
                     : e.type == SDL_FINGERUP ? T::TouchUp
                                              : T::TouchMove;
            input.Push({type, id, at});
            // The id is freed only after its TouchUp is queued; the next finger to come down may
            // then get the same id.
            if (e.type == SDL_FINGERUP) ReleaseFinger(id);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key makes SDL send repeated downs; only the first press counts.
            if (e.key.repeat) return;
            // The keycode follows the keyboard layout, so a key is known by its label and not by
            // its place on the board.
            Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::None) return;
            input.Push({e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, 0, {}, key});
            return;
        }
        case SDL_WINDOWEVENT:
            // Keys and buttons released in another window never come back up here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases are pushed for what the input state still holds. Touch cancels are left
                // out and the finger table stays as it is, so a finger still down keeps its id and
                // its later events still match.
                for (const InputEvent& r : input.state().ReleaseAll()) {
                    if (r.type != T::TouchCancel) input.Push(r);
                }
            }
            return;
        default:
            return;
    }
}

void InputSystem::UseSdl() {
    // Both hints stop SDL from making mouse events out of touches and touches out of the mouse.
    // Handle also checks for such events by their device id.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    const char* platform = SDL_GetPlatform();
    bool handheld = std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0;
    // A handheld gets a mouse when one moves; a desktop is taken to have one.
    SetMousePresent(!handheld);
    SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    // A second call keeps the source and its finger table, so fingers already down keep their ids.
    if (!sdl_) sdl_ = std::make_unique<SdlEventSource>();
    cursor_.SetBackend(MakeSdlCursorBackend());
}

// The source is made on demand, so events are taken even if UseSdl has not run.
void InputSystem::HandleSdlEvent(const void* sdlEvent) {
    if (!sdl_) sdl_ = std::make_unique<SdlEventSource>();
    sdl_->Handle(sdlEvent, *this);
}

}  // namespace engine
