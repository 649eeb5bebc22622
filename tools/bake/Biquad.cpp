/*
 * Computes the coefficients that Process applies to each sample, leaving the filter's memory alone
 * so the sound carries on when the cutoff moves.
 */
#include "tools/bake/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {

void Biquad::Set(FilterType type, double cutoff, double q, double sampleRate) {
    // Keeps the cutoff below half the sample rate: at 44100 Hz, 30000 becomes 19845. q must not be
    // zero.
    const double f = std::clamp(cutoff, 10.0, sampleRate * 0.45);
    const double w0 = 2 * std::numbers::pi * f / sampleRate;
    const double cosw = std::cos(w0), alpha = std::sin(w0) / (2 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
        case FilterType::Lowpass:
            b0 = b2 = (1 - cosw) / 2;
            b1 = 1 - cosw;
            break;
        case FilterType::Highpass:
            b0 = b2 = (1 + cosw) / 2;
            b1 = -(1 + cosw);
            break;
        case FilterType::Bandpass:  // 0 dB at the centre
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here spares Process a division per sample.
    const double a0 = 1 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2 * cosw / a0;
    a2_ = (1 - alpha) / a0;
}

}  // namespace bake
