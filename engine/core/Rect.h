// An axis-aligned rectangle given by its lower-left corner and its size.
#pragma once
#include "engine/core/Vector.h"

namespace engine {

// Stores corner and size and derives the far edges on each call, so changing x or y moves the
// rectangle without resizing it. A width or height of zero or less makes Contains false for every
// point.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // MinMax(1, 1, 4, 3) gives width 3 and height 2; swapped corners are not reordered and give
    // negative sizes.
    static constexpr Rect MinMax(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vec2 size() const { return {width, height}; }
    // Left and bottom edges inside, right and top edges outside.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool Overlaps(const Rect& o) const {
        // Strict comparisons keep rectangles that only share an edge apart: for (0, 0, 2, 2) and
        // (2, 0, 2, 2) the test 2 < 2 fails.
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
