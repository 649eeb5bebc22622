// Easing curves for tweens: a progress t in [0, 1] shaped into the share of the way done.
// Every curve starts at 0 and ends at 1; "no easing set" is Linear.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
};

// t is clamped to [0, 1] first.
float Evaluate(Ease ease, float t);
const char* EaseName(Ease ease);

}  // namespace engine
