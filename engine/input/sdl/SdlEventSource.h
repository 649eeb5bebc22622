// The SDL source of input: SDL's window points become pixels from the bottom-left corner,
// SDL's large finger ids become small ones, and SDL's own touch-made mouse events (and
// mouse-made touches) are dropped, because the input state merges touch and mouse itself.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/input/Cursor.h"

namespace engine {

class InputSystem;

class SdlEventSource {
public:
    // Turns one SDL_Event (given as `const SDL_Event*`) into input events for `input`.
    void Handle(const void* sdlEvent, InputSystem& input);
    // Drops the finger map (after every touch was cancelled).
    void Forget() { fingers_.clear(); }

private:
    struct Finger {
        int64_t touchId;
        int64_t sdlFingerId;
        int id;
    };
    // The id of an SDL finger; a new finger gets the smallest id not in use.
    int FingerId(int64_t touchId, int64_t sdlFingerId, bool create);
    void ReleaseFinger(int id);

    std::vector<Finger> fingers_;
};

// The hardware cursor through SDL (SDL_CreateColorCursor).
std::unique_ptr<CursorBackend> MakeSdlCursorBackend();

}  // namespace engine
