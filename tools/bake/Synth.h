// Turns a sound recipe into mono samples at 44.1 kHz, the same samples for the same recipe on
// every run. A loop's last sample flows into its first.
#pragma once
#include <vector>

#include "tools/bake/SoundRecipe.h"

namespace bake {

// Exactly round(duration × 44100) samples in −1..1. Throws SourceError when the mix would clip
// and the recipe sets no "peak" to normalise to.
std::vector<float> Synthesize(const SoundRecipe& recipe);

}  // namespace bake
