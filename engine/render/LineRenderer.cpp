/*
 * Turns a list of points into a triangle strip with two vertices per point, one on either side of
 * the line. BuildGeometry moves the points to world space, measures the length along them, settles
 * a direction for each segment and then offsets each point along a normal. Length and direction
 * use only x and y; z is carried through to the vertices.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Error.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Geometry.h"

namespace engine {

ENGINE_REGISTER(LineRenderer)

namespace {
// Sharp corners would otherwise grow spikes: the miter is cut at twice the half width.
constexpr float kMiterLimit = 2.0f;
// Lines no longer than this draw nothing, which also keeps the division by the total length away
// from zero.
constexpr float kSamePoint = 1e-6f;

// A quarter turn counter-clockwise: (1, 0) becomes (0, 1), so a positive offset lies to the left
// of the direction of travel.
Vec2 Perpendicular(Vec2 d) {
    return {-d.y, d.x};
}
}  // namespace

void LineRenderer::Reflect(Reflector<LineRenderer>& r) {
    r.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widths", &LineRenderer::widths)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("textureMode", &LineRenderer::textureMode);
}

void LineRenderer::SetPositionCount(int count) {
    // Must come before the cast to size_t, which would turn a negative count into a huge one.
    if (count < 0)
        throw Error(DebugName() + ": a line cannot have " + std::to_string(count) + " points");
    Vec3 fill = positions.empty() ? Vec3{} : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount())
        throw Error(DebugName() + ": point " + std::to_string(index) +
                    " does not exist (the line has " + std::to_string(positionCount()) + ")");
    positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw Error(DebugName() + ": point " + std::to_string(index) +
                    " does not exist (the line has " + std::to_string(positionCount()) + ")");
    return positions[static_cast<size_t>(index)];
}

RendererGeometry LineRenderer::BuildGeometry(std::vector<Vertex>& out) const {
    const size_t n = positions.size();
    if (n < 2) return {};
    std::vector<Vec3> p(n);
    Matrix4 toWorld = useWorldSpace ? Matrix4::Identity() : transform()->localToWorldMatrix();
    for (size_t i = 0; i < n; ++i) p[i] = toWorld.MultiplyPoint(positions[i]);

    // Distance along the line (in the drawing plane), for widths, colours and texture.
    std::vector<float> along(n, 0);
    // Points (0, 0), (3, 4), (3, 10) give 0, 5, 11. Points that differ only in z add no length.
    for (size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + (p[i].xy() - p[i - 1].xy()).magnitude();
    const float total = along.back();
    if (total <= kSamePoint) return {};
    const bool perPointWidth = widths.size() == n;

    // Direction of each segment; a repeated point borrows its neighbour's.
    std::vector<Vec2> dir(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) dir[i] = (p[i + 1].xy() - p[i].xy()).normalized();
    // The forward pass fills gaps from the segment before, the backward pass those at the start of
    // the line. With a zero direction written as 0, the list 0, 0, A, 0 becomes 0, 0, A, A and
    // then A, A, A, A.
    for (size_t i = 1; i < dir.size(); ++i)
        if (dir[i].sqrMagnitude() == 0) dir[i] = dir[i - 1];
    for (size_t i = dir.size() - 1; i-- > 0;)
        if (dir[i].sqrMagnitude() == 0) dir[i] = dir[i + 1];

    geometry::BoundsBuilder bounds;
    for (size_t i = 0; i < n; ++i) {
        float t = along[i] / total;
        float width = perPointWidth ? widths[i] : startWidth + (endWidth - startWidth) * t;
        Vec2 normal;
        float scale = 1;
        if (i == 0) {
            normal = Perpendicular(dir[0]);
        } else if (i == n - 1) {
            normal = Perpendicular(dir[n - 2]);
        } else {
            Vec2 a = Perpendicular(dir[i - 1]), b = Perpendicular(dir[i]);
            normal = (a + b).normalized();
            if (normal.sqrMagnitude() == 0) normal = b;  // the line turns right back
            // Dividing by the cosine of half the turn keeps the strip's width constant through a
            // corner: a right angle gives about 1.41, and a turn of 120 degrees reaches the limit
            // of 2. The 1e-3 floor avoids dividing by zero or a negative number when the line
            // doubles back.
            scale = std::min(1.0f / std::max(Vec2::Dot(normal, a), 1e-3f), kMiterLimit);
        }
        Vec2 offset = normal * (width * 0.5f * scale);
        float u = textureMode == LineTextureMode::Stretch ? t : along[i];
        Color32 color = Color32::From(Color::Lerp(startColor, endColor, t));
        Vec3 left{p[i].x + offset.x, p[i].y + offset.y, p[i].z};
        Vec3 right{p[i].x - offset.x, p[i].y - offset.y, p[i].z};
        bounds.Add(left);
        bounds.Add(right);
        // Left then right for each point: the strip topology joins consecutive pairs, so this
        // order must hold along the whole line.
        out.push_back({left, {u, 0}, color});
        out.push_back({right, {u, 1}, color});
    }
    return bounds.Finish(Topology::Strip);
}

}  // namespace engine
