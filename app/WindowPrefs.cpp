/*
 * Moves the window's state between a WindowState and three integer preferences. Loading checks
 * each value on its own, so one bad side falls back to its default while the other is kept. Saving
 * holds the sides to the same limits.
 */
#include "WindowPrefs.h"

#include <string>
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace app {
namespace {
constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kFullscreen = "window.fullscreen";

bool SideFits(int side) {
    return side >= kMinWindowSide && side <= kMaxWindowSide;
}

// The stored integer when it is in [low, high]; the fallback, with a warning, otherwise.
int Stored(const char* key, int low, int high, int fallback) {
    // A missing key is normal on a first run, so it gives no warning.
    if (!engine::PlayerPrefs::HasKey(key)) return fallback;
    int v = engine::PlayerPrefs::GetInt(key, fallback);
    if (v >= low && v <= high) return v;
    engine::Log::Warning(std::string("preference '") + key + "' holds " + std::to_string(v) +
                         ", outside " + std::to_string(low) + " to " + std::to_string(high) +
                         ": using " + std::to_string(fallback));
    return fallback;
}
}  // namespace

WindowState LoadWindowState() {
    WindowState s;
    s.width = Stored(kWidth, kMinWindowSide, kMaxWindowSide, s.width);
    s.height = Stored(kHeight, kMinWindowSide, kMaxWindowSide, s.height);
    s.fullscreen = Stored(kFullscreen, 0, 1, 0) == 1;
    return s;
}

void SaveWindowState(const WindowState& state) {
    // Both sides are written or neither, so a new width is not stored beside an older height; full
    // screen is written either way.
    if (SideFits(state.width) && SideFits(state.height)) {
        engine::PlayerPrefs::SetInt(kWidth, state.width);
        engine::PlayerPrefs::SetInt(kHeight, state.height);
    }
    engine::PlayerPrefs::SetInt(kFullscreen, state.fullscreen ? 1 : 0);
}

}  // namespace app
