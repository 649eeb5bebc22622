// One sample of a periodic wave at a phase in [0, 1). Square and saw are band-limited with
// polyBLEP so that high notes do not alias into a buzz.
#pragma once
#include <cmath>
#include <numbers>

#include "tools/bake/SoundRecipe.h"

namespace bake {

// `phaseStep` is the phase advance per sample (frequency / sample rate).
inline double PolyBlep(double phase, double phaseStep) {
    if (phase < phaseStep) {
        const double t = phase / phaseStep;
        return t + t - t * t - 1;
    }
    if (phase > 1 - phaseStep) {
        const double t = (phase - 1) / phaseStep;
        return t * t + t + t + 1;
    }
    return 0;
}

inline double Oscillate(Wave wave, double phase, double phaseStep, double pulseWidth) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * std::numbers::pi * phase);
        case Wave::Triangle: {
            // Starts at 0 rising, like the sine.
            const double p = std::fmod(phase + 0.25, 1.0);
            return 1 - 4 * std::abs(p - 0.5);
        }
        case Wave::Square: {
            double v = phase < pulseWidth ? 1 : -1;
            v += PolyBlep(phase, phaseStep);
            v -= PolyBlep(std::fmod(phase + 1 - pulseWidth, 1.0), phaseStep);
            return v;
        }
        case Wave::Saw:
            return 2 * phase - 1 - PolyBlep(phase, phaseStep);
        case Wave::Noise:
            return 0;  // noise is drawn from the layer's random numbers
    }
    return 0;
}

}  // namespace bake
