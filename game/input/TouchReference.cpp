/*
 * Gives a touch's mean velocity: its whole movement divided by the game time since it started.
 */
#include "game/input/TouchReference.h"

#include <limits>
#include "game/core/FrameTime.h"

namespace game {

engine::Vec2 TouchReference::overallSpeed() const {
    double elapsed = FrameTime() - startTime;
    // Also catches negative times, and positive ones so small that the cast to float would give
    // zero.
    if (elapsed < std::numeric_limits<float>::denorm_min()) return {};
    return overallDeltaPosition / static_cast<float>(elapsed);
}

}  // namespace game
