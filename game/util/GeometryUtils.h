// Segment tests in the plane: do two segments meet, does a segment pass through a
// rectangle. Used by the swipe tests on screen rectangles.
#pragma once
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace game::GeometryUtils {

// True when the segments a1-a2 and b1-b2 meet, ends included. Parallel and collinear
// segments never do (their cross product is exactly 0).
bool LineIntersectsLine(engine::Vec2 a1, engine::Vec2 a2, engine::Vec2 b1, engine::Vec2 b2);
// True when the segment meets at least two of the rectangle's four edges, that is, passes
// through it; a segment that only starts or ends inside meets one.
bool LineCrossesRect(engine::Vec2 p1, engine::Vec2 p2, const engine::Rect& rect);

}  // namespace game::GeometryUtils
