// A chain of cubic Bézier segments through an ordered list of points, with arc lengths,
// arc-length stepping and sampling into draw points. Cables lay their links along one and
// draw themselves through one. Pure math: positions are in the owner's local coordinates.
#pragma once
#include <vector>
#include "engine/core/Vector.h"
#include "engine/spline/SplineIterator.h"
#include "engine/spline/SplinePoint.h"

namespace engine {

class BezierSpline {
public:
    static constexpr int kDefaultStepCount = 10;

    // Points. Edits take effect at the next Build; until then lengths, iterators and draw
    // points describe the curve of the previous build.
    void AddPoint(Vec3 position, SplinePointType type = SplinePointType::Smooth, Vec3 control1 = {},
                  Vec3 control2 = {});
    // Throws engine::Error for an index outside 0 … pointCount() − 1.
    void RemovePoint(int index);
    void RemoveAllPoints() { points_.clear(); }
    int pointCount() const { return static_cast<int>(points_.size()); }
    // Direct read and write; throws engine::Error for an index outside the list.
    SplinePoint& point(int index);
    const SplinePoint& point(int index) const;
    const std::vector<SplinePoint>& points() const { return points_; }

    // Samples per segment for lengths and arc-length mapping; values of 1 or less are
    // ignored, so a spline always keeps a usable count.
    int stepCount() const { return stepCount_; }
    void SetStepCount(int steps);
    // Applies at once to lookups by parameter (no rebuild needed).
    SplineReparametrization reparametrization() const { return reparametrization_; }
    void SetReparametrization(SplineReparametrization r) { reparametrization_ = r; }
    SplineWrapMode wrapMode() const { return wrapMode_; }
    void SetWrapMode(SplineWrapMode mode) { wrapMode_ = mode; }

    // Recomputes the automatic controls (Smooth, Bezier, Corner points are rewritten),
    // the segments, each segment's length and the total length.
    void Build();

    // As of the latest build.
    float length() const { return length_; }
    int segmentCount() const { return static_cast<int>(segments_.size()); }
    float segmentLength(int segment) const;

    // The point of a segment at parameter u in [0, 1] (clamped), read through the
    // reparametrisation. Throws engine::Error for a segment outside the built ones.
    Vec3 GetPoint(int segment, float u) const;
    // The point at an arc length from the start, clamped to [0, length()].
    Vec3 GetPointAtDistance(float distance) const;
    // An iterator at the start of the curve.
    SplineIterator GetIterator() const;

    // The start point, then for each segment the points at parameters 1/d, 2/d, …, 1:
    // d × segmentCount() + 1 points (one for a single point, none for an empty spline).
    // Reuses `out`'s storage. Throws engine::Error when divisions < 1.
    void GetDrawPoints(int divisions, std::vector<Vec3>& out) const;
    std::vector<Vec3> GetDrawPoints(int divisions) const;

private:
    struct Segment {
        Vec3 p0, p1, p2, p3;  // absolute control polygon
        float start = 0;      // arc length at the segment's first point
        float length = 0;
        // Arc length from p0 at parameters k / stepCount, k = 0 … stepCount.
        std::vector<float> arc;
    };

    static Vec3 Evaluate(const Segment& s, float t);
    // Bézier parameter of the point at a fraction of the segment's arc length.
    float ParameterAtArcFraction(const Segment& s, float fraction) const;
    float MapParameter(const Segment& s, float u) const;
    void ComputeAutomaticControls();
    void CheckIndex(int index) const;

    std::vector<SplinePoint> points_;
    int stepCount_ = kDefaultStepCount;
    SplineReparametrization reparametrization_ = SplineReparametrization::None;
    SplineWrapMode wrapMode_ = SplineWrapMode::Once;

    std::vector<Segment> segments_;
    bool builtAnyPoint_ = false;
    Vec3 builtStart_;
    float length_ = 0;
};

}  // namespace engine
