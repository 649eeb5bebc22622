// The current frame's game time, also inside a physics step, where engine::Time::time()
// answers the fixed-step time (up to one step behind). Starts run in that step.
#pragma once
#include "engine/core/Runtime.h"

namespace game {

inline double FrameTime() {
    return engine::Runtime::current().timeState.time;
}

}  // namespace game
