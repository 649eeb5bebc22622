#include "engine/spline/SplineIterator.h"

#include <algorithm>
#include "engine/spline/BezierSpline.h"

namespace engine {

void SplineIterator::Advance(float distance) {
    // Once is the only wrap mode: the walk is held at both ends of the curve.
    distance_ = std::clamp(distance_ + distance, 0.0f, spline_->length());
}

Vec3 SplineIterator::position() const {
    return spline_->GetPointAtDistance(distance_);
}

bool SplineIterator::isAtEnd() const {
    return distance_ >= spline_->length();
}

}  // namespace engine
