// How a cable turns its links back into the drawn curve each frame, with a waviness that
// stays the same from frame to frame.
#include <algorithm>
#include <cmath>
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "game/props/Cable.h"

namespace game {

namespace {
using engine::SplinePointType;
using engine::Vec3;

// Sideways of a control direction in the drawing plane: cross(v, (0, 0, 1)).
Vec3 Sideways(Vec3 v) {
    return {v.y, -v.x, 0};
}
constexpr float kShortestSideways = 0.00001f;
}  // namespace

Vec3 Cable::LocalPoint(engine::Transform* t) const {
    return transform()->InverseTransformPoint(t->position());
}

Vec3 Cable::LocalDirection(Vec3 worldDirection) const {
    return transform()->InverseTransformDirection(worldDirection);
}

void Cable::RefreshLine() {
    if (!built_) return;
    engine::BezierSpline& spline = line->spline();
    const int n = static_cast<int>(cableItems.size());
    // Links skipped next to the start item and next to the end item; a negative count in
    // the data skips none rather than reading before the first link.
    const int skipStart = std::max(0, ignoredPointCountAtEnd);
    const int skipEnd = std::max(0, ignoredPointCountAtStart);
    const int inner = std::max(0, n - skipStart - skipEnd - 1);
    const int last = inner + 1;

    // The point list only grows, so the same point objects serve every frame.
    while (spline.pointCount() < last + 1) spline.AddPoint({}, SplinePointType::Smooth);
    for (int i = 0; i < inner; ++i) {
        engine::SplinePoint& p = spline.point(i + 1);
        // A link destroyed from outside leaves its point where it was last seen.
        if (CableItem* link = cableItems[i + skipStart].get())
            p.position = LocalPoint(link->transform());
        p.type = SplinePointType::Smooth;
    }

    engine::Transform* start = overrideVisualStart ? overrideVisualStart.get() : visualStart.get();
    engine::Transform* end = overrideVisualEnd ? overrideVisualEnd.get() : visualEnd.get();
    // An end whose connection point or item was destroyed leaves the curve as it was.
    if (!start || !end) return;
    engine::SplinePoint& first = spline.point(0);
    first.position = LocalPoint(start);
    first.type = SplinePointType::BezierCorner;
    first.control2 = LocalDirection(start->right()) * startTangentLength;
    if (skipStart > 0 && skipStart + 1 <= last) {
        engine::SplinePoint& p = spline.point(skipStart);
        p.type = SplinePointType::BezierCorner;
        p.control2 = (spline.point(skipStart + 1).position - p.position) * startTangentLength;
        p.control1 = p.control2 * -0.5f;
    }

    engine::SplinePoint& final = spline.point(last);
    final.position = LocalPoint(end);
    final.type = SplinePointType::BezierCorner;
    final.control1 = LocalDirection(end->right()) * endTangentLength;
    if (skipEnd > 0 && last - skipEnd >= 1) {
        const int at = last - skipEnd;
        engine::SplinePoint& p = spline.point(at);
        p.type = SplinePointType::BezierCorner;
        p.control2 = (p.position - spline.point(at - 1).position) * endTangentLength;
        p.control1 = p.control2 * -0.5f;
    }
    spline.Build();

    const int points = spline.pointCount();
    if (static_cast<int>(noiseValues.size()) != points || noiseScale != noiseScaleInitialized)
        MakeNoiseValues(spline);
    // The ends stay where the items are; the inner points move sideways by their waviness.
    for (int i = 0; i < inner; ++i) {
        engine::SplinePoint& p = spline.point(i + 1);
        Vec3 side = Sideways(p.control2);
        const float len = side.magnitude();
        if (len < kShortestSideways) continue;
        p.position += side * (noiseValues[i] * noiseAmplitude / len);
    }
    spline.Build();
}

void Cable::MakeNoiseValues(engine::BezierSpline& spline) {
    const int points = spline.pointCount();
    const float seed = static_cast<float>(engine::Random::Range(0, 100));
    const float length = spline.length();
    noiseValues.resize(points);
    for (int j = 0; j < points; ++j) {
        const float t = points > 1 ? static_cast<float>(j) / static_cast<float>(points - 1) : 0.0f;
        const float noise = engine::Mathf::PerlinNoise(t * noiseScale * length + seed, 0);
        noiseValues[j] = 2 * engine::Mathf::Clamp01(noise) - 1;
    }
    noiseScaleInitialized = noiseScale;
}

}  // namespace game
