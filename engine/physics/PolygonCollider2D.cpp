/*
 * Turns the outline in points_ into convex shapes that Box2D accepts. BuildShapes shifts the
 * points by the offset, makes them run counter-clockwise, and then adds the outline whole if it is
 * convex and small enough, or cut into triangles otherwise. That work is done in local
 * coordinates; toBody is applied only as each piece is added.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <array>
#include <cmath>
#include "engine/data/FieldTraits.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

ENGINE_REGISTER(PolygonCollider2D)

void PolygonCollider2D::Reflect(Reflector<PolygonCollider2D>& r) {
    r.Field("points", &PolygonCollider2D::points_, FieldRange::Within(kMaxCoordinate));
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    // Setting equal points skips the rebuild.
    if (points == points_) return;
    points_ = std::move(points);
    Rebuild();
}

namespace {
// Twice the signed area of the triangle o, a, b: positive when the path turns left at a.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return Vec2::Cross(a - o, b - o);
}

float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    // Shoelace sum, positive for counter-clockwise outlines. The unit square from (0,0) through
    // (1,0) and (1,1) to (0,1) adds 0 + 1 + 1 + 0, giving area 1.
    for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return a * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& p) {
    float sign = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        // Nearly straight corners have no dependable sign and are ignored; the first clear turn
        // sets the sign that the others must share.
        if (std::fabs(c) < 1e-9f) continue;
        if (sign == 0)
            sign = c;
        else if ((c > 0) != (sign > 0))
            return false;
    }
    return true;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon; false when it is not simple.
bool Triangulate(std::vector<Vec2> p, std::vector<std::array<Vec2, 3>>& out) {
    while (p.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < p.size() && !clipped; ++i) {
            size_t ip = (i + p.size() - 1) % p.size(), in = (i + 1) % p.size();
            Vec2 a = p[ip], b = p[i], c = p[in];
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            // Another corner inside this triangle would mean that the cut from a to c leaves the
            // polygon.
            for (size_t k = 0; k < p.size() && empty; ++k)
                if (k != ip && k != i && k != in && InTriangle(p[k], a, b, c)) empty = false;
            if (!empty) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<long>(i));
            // Ends the scan, which starts over on the smaller outline. Each round removes one
            // point, so n points give n - 2 triangles: 5 points make 3.
            clipped = true;
        }
        if (!clipped) return false;
    }
    out.push_back({p[0], p[1], p[2]});
    return true;
}
}  // namespace

void PolygonCollider2D::BuildShapes(const Affine2D& toBody) {
    if (points_.size() < 3) {
        WarnOnce(DebugName() + ": a polygon needs at least 3 points, it has " +
                 std::to_string(points_.size()));
        return;
    }
    std::vector<Vec2> local;
    local.reserve(points_.size());
    for (Vec2 p : points_) local.push_back(p + offset());
    // Triangulate takes only left turns for ears, so a clockwise outline would yield none.
    if (SignedArea(local) < 0) std::reverse(local.begin(), local.end());
    auto toWorld = [&](std::span<const Vec2> pts) {
        // The fixed array is large enough: whole outlines are limited to b2_maxPolygonVertices
        // below, and the other pieces are triangles.
        Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < pts.size(); ++i) v[i] = toBody.Apply(pts[i]);
        AddPolygon(std::span<const Vec2>(v, pts.size()));
    };
    if (IsConvex(local) && local.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
        toWorld(local);
        return;
    }
    std::vector<std::array<Vec2, 3>> triangles;
    // Triangles are gathered before any is added, so an outline that fails halfway leaves no
    // partial shape behind.
    if (!Triangulate(local, triangles)) {
        WarnOnce(DebugName() +
                 ": the polygon's outline crosses itself; it is left out of the "
                 "physics world");
        return;
    }
    for (auto& t : triangles) toWorld(t);
}

}  // namespace engine
