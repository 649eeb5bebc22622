// A second-order filter section (the usual audio-cookbook low-, high- and band-pass), whose
// cutoff may move while it runs.
#pragma once
#include "tools/bake/SoundRecipe.h"

namespace bake {

class Biquad {
public:
    void Set(FilterType type, double cutoff, double q, double sampleRate);
    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;  // transposed direct form II: stable under moving coefficients
};

}  // namespace bake
