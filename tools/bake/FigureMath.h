// The few sums the figure's skeleton, poses and drawings all make.
#pragma once
#include <numbers>
#include "tools/bake/Drawing.h"

namespace bake {

inline double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}
inline double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}
inline Point Add(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

}  // namespace bake
