// Turns a drawing's shape into the dense point paths the ink is laid along, so that the hand
// wobble and the varying line weight can act on every couple of pixels of every kind of shape.
#pragma once
#include <vector>

#include "tools/bake/Drawing.h"

namespace bake {

struct Path {
    std::vector<Point> points;
    bool closed = false;
};

// The largest distance between neighbouring points of an outline, in pixels.
constexpr double kOutlineSpacing = 2.0;

// One path per copy of the shape (see Shape::repeat), in canvas pixels.
std::vector<Path> ShapeOutlines(const Shape& shape);

}  // namespace bake
