/*
 * Computes envelopes, modulators and glides directly from the time given, with nothing carried
 * over between calls, so moments can be asked for in any order.
 */
#include "tools/bake/Modulation.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {

double EnvelopeLevel(const Envelope& e, double t, double gate) {
    auto held = [&](double time) {
        // With an attack or decay of zero its branch is never entered, which also avoids dividing
        // by zero.
        if (time < e.attack) return time / e.attack;
        const double intoDecay = time - e.attack;
        if (intoDecay < e.decay) {
            const double x = 1 - intoDecay / e.decay;
            return e.sustain + (1 - e.sustain) * x * x;
        }
        return e.sustain;
    };
    if (t < 0) return 0;
    if (t < gate) return held(t);
    const double intoRelease = t - gate;
    if (intoRelease >= e.release) return 0;
    const double x = 1 - intoRelease / e.release;
    // The release falls from the level reached at the gate, so a key let go during the attack does
    // not jump.
    return held(gate) * x * x;
}

Modulator::Modulator(const Lfo& lfo, double period, int salt)
    : lfo_(lfo),
      wrap_(period > 0 ? std::max(1, static_cast<int>(std::lround(lfo.rate * period))) : 256),
      y_(0.31f + 1.618f * static_cast<float>(salt % 61)),
      seed_(static_cast<unsigned char>(salt * 37 + 11)) {
    // The rate is rounded just as wrap_ is: 0.33 over 10 seconds gives 3 steps and a rate of 0.3,
    // so the noise closes exactly at the period.
    if (period > 0) lfo_.rate = FitToPeriod(lfo.rate, period);
}

double Modulator::At(double t) const {
    const double x = lfo_.rate * t;
    if (lfo_.shape == LfoShape::Sine) return std::sin(2 * std::numbers::pi * x);
    // Perlin noise wrapped to a whole number of steps: a smooth wander that closes on itself.
    const double wrapped = x - std::floor(x / wrap_) * wrap_;
    const float n =
        stb_perlin_noise3_wrap_nonpow2(static_cast<float>(wrapped), y_, 0.5f, wrap_, 0, 0, seed_);
    return std::clamp(1.7 * n, -1.0, 1.0);
}

double FitToPeriod(double rate, double period) {
    return std::max(1.0, std::round(rate * period)) / period;
}

double SweepAt(double from, const Sweep& sweep, double t) {
    const double share = std::clamp(t / sweep.time, 0.0, 1.0);
    // Equal times give equal ratios: from 200 to 800, halfway is 400.
    return from * std::pow(sweep.to / from, share);
}

}  // namespace bake
