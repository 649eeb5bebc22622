// How the game was started, for the bootstrap that picks the first level: the desktop app
// leaves everything unset; the headless runner's --level sets the level to jump to.
#pragma once
#include <optional>

namespace game::LaunchOptions {

// The level to start at instead of the stored progress.
inline std::optional<int>& level() {
    static std::optional<int> value;
    return value;
}

}  // namespace game::LaunchOptions
