// One finger on the screen in the current frame, in pixels from the bottom-left corner.
#pragma once
#include "engine/core/Vector.h"

namespace engine {

// Began in the frame the finger came down, Ended (or Canceled, when the system took it away)
// in the frame it lifted; in between Moved or Stationary. The frame after its end it is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small and stable for the touch's life (0, 1, 2 …); freed ids are given out again.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    // Movement since the previous frame.
    Vec2 deltaPosition;
};

}  // namespace engine
