// The time shapes of a sound: the envelope of a played tone, slow modulators and glides.
#pragma once
#include "tools/bake/SoundRecipe.h"

namespace bake {

// Level 0..1 of an envelope `t` seconds after the tone started whose key is held for `gate`
// seconds. Zero once the release is over.
double EnvelopeLevel(const Envelope& envelope, double t, double gate);

// A modulator's value in −1..1 at time `t`. With `period` > 0 the value repeats exactly every
// `period` seconds (the modulator's rate must then fit the period a whole number of times).
class Modulator {
public:
    Modulator(const Lfo& lfo, double period, int salt);
    double At(double t) const;
    const Lfo& Settings() const { return lfo_; }

private:
    Lfo lfo_;
    int wrap_;
    float y_;
    unsigned char seed_;
};

// Snaps a rate so that it fits `period` a whole number of times (at least once).
double FitToPeriod(double rate, double period);

// Exponential glide from `from` to `sweep.to` over `sweep.time`, then held.
double SweepAt(double from, const Sweep& sweep, double t);

}  // namespace bake
