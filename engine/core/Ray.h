// A half-line from a point in a direction: what a camera casts through a screen point.
#pragma once
#include "engine/core/Vector.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
