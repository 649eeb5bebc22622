// The hand in the drawing: a smooth displacement field and a line-weight field, different for
// every boil frame. Both depend on the position on the canvas, not on the shape, so lines that
// meet in a point stay joined when they wobble.
#pragma once
#include <cstdint>

#include "tools/bake/Drawing.h"

namespace bake {

class Wobble {
public:
    Wobble(uint32_t seed, int frame);

    // `p` moved by about `amplitude` pixels at most.
    Point Displace(Point p, double amplitude) const;
    // A factor of about 1 ± `jitter` for the line weight at `p`.
    double WeightFactor(Point p, double jitter) const;

private:
    float Noise(double x, double y, double z) const;

    int seedByte_;
    double z_;
};

}  // namespace bake
