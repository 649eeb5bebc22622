// The animation library against what the scene scripts expect of it: every animation of the
// shared locomotion and the nudge row exists, each has frames with drawings (or, for
// "anim-empty", frames without), the events the scripts wait for on the frames the scripts
// need them, the turns that flip the figure, and the offsets whose sums the scripts measure.
#pragma once
#include <string>
#include <vector>

namespace check {

struct AnimationCheckResult {
    int animationsChecked = 0;
    std::vector<std::string> errors;
};

// Reads every SpriteAnimation under assets/animations of the current data roots. Needs a
// running Runtime (for the asset cache).
AnimationCheckResult CheckAnimations();

}  // namespace check
