/*
 * Finds where the lines through two segments cross, and applies that test to each edge of a
 * rectangle.
 */
#include "game/util/GeometryUtils.h"

namespace game::GeometryUtils {

bool LineIntersectsLine(engine::Vec2 a1, engine::Vec2 a2, engine::Vec2 b1, engine::Vec2 b2) {
    engine::Vec2 d = a2 - a1;
    engine::Vec2 e = b2 - b1;
    float k = d.x * e.y - d.y * e.x;
    // A segment of zero length also gives 0 and so meets nothing; returning here avoids dividing
    // by zero.
    if (k == 0) return false;
    // u and v place the crossing along a1-a2 and b1-b2, from 0 to 1. For (0,0)-(2,2) and
    // (0,2)-(2,0), k is -8 and both are 0.5.
    float u = ((a1.y - b1.y) * e.x - (a1.x - b1.x) * e.y) / k;
    float v = (d.x * (a1.y - b1.y) - d.y * (a1.x - b1.x)) / k;
    return u >= 0 && u <= 1 && v >= 0 && v <= 1;
}

bool LineCrossesRect(engine::Vec2 p1, engine::Vec2 p2, const engine::Rect& rect) {
    engine::Vec2 bottomLeft{rect.xMin(), rect.yMin()};
    engine::Vec2 bottomRight{rect.xMax(), rect.yMin()};
    engine::Vec2 topRight{rect.xMax(), rect.yMax()};
    engine::Vec2 topLeft{rect.xMin(), rect.yMax()};
    int crossed = 0;
    if (LineIntersectsLine(p1, p2, bottomLeft, bottomRight)) ++crossed;
    if (LineIntersectsLine(p1, p2, bottomRight, topRight)) ++crossed;
    if (LineIntersectsLine(p1, p2, topRight, topLeft)) ++crossed;
    if (LineIntersectsLine(p1, p2, topLeft, bottomLeft)) ++crossed;
    return crossed >= 2;
}

}  // namespace game::GeometryUtils
