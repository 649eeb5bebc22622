// Walks a built Bézier spline by arc length. In wrap mode Once it stops at the end (and at
// the start when walked backwards). It reads the spline it came from, so it must not
// outlive it, and a Build of that spline moves it onto the new curve at the same distance.
#pragma once
#include "engine/core/Vector.h"

namespace engine {

class BezierSpline;

class SplineIterator {
public:
    explicit SplineIterator(const BezierSpline& spline) : spline_(&spline) {}

    // Moves along the curve by `distance` (negative goes back), across segments.
    void Advance(float distance);
    Vec3 position() const;
    // Arc length from the start of the curve.
    float distance() const { return distance_; }
    bool isAtEnd() const;

private:
    const BezierSpline* spline_;
    float distance_ = 0;
};

}  // namespace engine
