#include "engine/spline/BezierSpline.h"

#include <algorithm>
#include <string>
#include "engine/core/Error.h"

namespace engine {
namespace {
// Below this a direction or a length counts as none.
constexpr float kTiny = 1e-6f;
// A smooth point's controls reach a third of the way to each neighbour, the usual
// Catmull–Rom-like choice that keeps unevenly spaced points from overshooting.
constexpr float kSmoothReach = 1.0f / 3.0f;
// Bisection steps inside one sample step: 2^-20 of a step is far below float noise.
constexpr int kRefineIterations = 20;
}  // namespace

void BezierSpline::AddPoint(Vec3 position, SplinePointType type, Vec3 control1, Vec3 control2) {
    points_.push_back({position, control1, control2, type});
}

void BezierSpline::CheckIndex(int index) const {
    if (index < 0 || index >= pointCount())
        throw Error("spline point " + std::to_string(index) + " does not exist (the spline has " +
                    std::to_string(pointCount()) + " points)");
}

void BezierSpline::RemovePoint(int index) {
    CheckIndex(index);
    points_.erase(points_.begin() + index);
}

SplinePoint& BezierSpline::point(int index) {
    CheckIndex(index);
    return points_[index];
}

const SplinePoint& BezierSpline::point(int index) const {
    CheckIndex(index);
    return points_[index];
}

void BezierSpline::SetStepCount(int steps) {
    if (steps <= 1) return;
    stepCount_ = steps;
}

void BezierSpline::ComputeAutomaticControls() {
    const int n = pointCount();
    for (int i = 0; i < n; ++i) {
        SplinePoint& p = points_[i];
        switch (p.type) {
            case SplinePointType::Corner:
                p.control1 = p.control2 = Vec3{};
                break;
            case SplinePointType::Smooth: {
                // From neighbour positions only, so the result does not depend on the
                // order in which points are visited.
                const bool hasPrev = i > 0, hasNext = i + 1 < n;
                if (hasPrev && hasNext) {
                    Vec3 prev = points_[i - 1].position, next = points_[i + 1].position;
                    Vec3 dir = (next - prev).normalized();
                    p.control2 = dir * ((next - p.position).magnitude() * kSmoothReach);
                    p.control1 = dir * -((p.position - prev).magnitude() * kSmoothReach);
                } else if (hasNext) {
                    p.control2 = (points_[i + 1].position - p.position) * kSmoothReach;
                    p.control1 = -p.control2;
                } else if (hasPrev) {
                    p.control1 = (points_[i - 1].position - p.position) * kSmoothReach;
                    p.control2 = -p.control1;
                } else {
                    p.control1 = p.control2 = Vec3{};
                }
                break;
            }
            case SplinePointType::Bezier: {
                // Aligned handles: the previous one keeps its length, turned to mirror the next.
                float nextLength = p.control2.magnitude();
                if (nextLength < kTiny) break;
                float prevLength = p.control1.magnitude();
                p.control1 =
                    prevLength < kTiny ? -p.control2 : p.control2 * (-prevLength / nextLength);
                break;
            }
            case SplinePointType::BezierCorner:
                break;
        }
    }
}

void BezierSpline::Build() {
    ComputeAutomaticControls();
    const int n = pointCount();
    builtAnyPoint_ = n > 0;
    builtStart_ = n > 0 ? points_[0].position : Vec3{};
    segments_.resize(n > 1 ? n - 1 : 0);
    length_ = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const SplinePoint& a = points_[i];
        const SplinePoint& b = points_[i + 1];
        Segment& s = segments_[i];
        s.p0 = a.position;
        s.p1 = a.position + a.control2;
        s.p2 = b.position + b.control1;
        s.p3 = b.position;
        s.arc.resize(stepCount_ + 1);
        s.arc[0] = 0;
        Vec3 last = s.p0;
        for (int k = 1; k <= stepCount_; ++k) {
            Vec3 p = Evaluate(s, static_cast<float>(k) / stepCount_);
            s.arc[k] = s.arc[k - 1] + (p - last).magnitude();
            last = p;
        }
        s.start = length_;
        s.length = s.arc[stepCount_];
        length_ += s.length;
    }
}

float BezierSpline::segmentLength(int segment) const {
    if (segment < 0 || segment >= segmentCount())
        throw Error("spline segment " + std::to_string(segment) +
                    " does not exist (the spline has " + std::to_string(segmentCount()) +
                    " built segments)");
    return segments_[segment].length;
}

Vec3 BezierSpline::Evaluate(const Segment& s, float t) {
    float u = 1 - t;
    return s.p0 * (u * u * u) + s.p1 * (3 * u * u * t) + s.p2 * (3 * u * t * t) +
           s.p3 * (t * t * t);
}

float BezierSpline::ParameterAtArcFraction(const Segment& s, float fraction) const {
    if (s.length < kTiny) return fraction;
    const int steps = static_cast<int>(s.arc.size()) - 1;
    float target = fraction * s.length;
    // First sample at or beyond the target; the parameter is interpolated within its step.
    auto it = std::lower_bound(s.arc.begin(), s.arc.end(), target);
    int k = static_cast<int>(it - s.arc.begin());
    if (k <= 0) return 0;
    if (k > steps) return 1;
    // Within the step, find the parameter whose chord from the step's first sample is as
    // long as the distance still to go: exact on straight pieces however uneven the
    // Bézier parameter is, and consistent with how the lengths were measured.
    float lo = static_cast<float>(k - 1) / steps, hi = static_cast<float>(k) / steps;
    const Vec3 base = Evaluate(s, lo);
    const float remaining = target - s.arc[k - 1];
    for (int i = 0; i < kRefineIterations; ++i) {
        float mid = 0.5f * (lo + hi);
        if ((Evaluate(s, mid) - base).magnitude() < remaining)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5f * (lo + hi);
}

float BezierSpline::MapParameter(const Segment& s, float u) const {
    u = std::clamp(u, 0.0f, 1.0f);
    return reparametrization_ == SplineReparametrization::Simple ? ParameterAtArcFraction(s, u) : u;
}

Vec3 BezierSpline::GetPoint(int segment, float u) const {
    if (segment < 0 || segment >= segmentCount())
        throw Error("spline segment " + std::to_string(segment) +
                    " does not exist (the spline has " + std::to_string(segmentCount()) +
                    " built segments)");
    const Segment& s = segments_[segment];
    return Evaluate(s, MapParameter(s, u));
}

Vec3 BezierSpline::GetPointAtDistance(float distance) const {
    if (segments_.empty()) return builtStart_;
    distance = std::clamp(distance, 0.0f, length_);
    // The last segment whose start lies at or before the distance.
    auto it = std::upper_bound(segments_.begin(), segments_.end(), distance,
                               [](float d, const Segment& s) { return d < s.start; });
    const Segment& s = it == segments_.begin() ? segments_.front() : *(it - 1);
    float u = s.length > kTiny ? (distance - s.start) / s.length : 1.0f;
    return Evaluate(s, MapParameter(s, u));
}

SplineIterator BezierSpline::GetIterator() const {
    return SplineIterator(*this);
}

void BezierSpline::GetDrawPoints(int divisions, std::vector<Vec3>& out) const {
    if (divisions < 1)
        throw Error("spline draw points need at least 1 division per segment (got " +
                    std::to_string(divisions) + ")");
    out.clear();
    if (!builtAnyPoint_) return;
    out.reserve(segments_.size() * divisions + 1);
    out.push_back(builtStart_);
    for (const Segment& s : segments_)
        for (int j = 1; j <= divisions; ++j)
            out.push_back(Evaluate(s, MapParameter(s, static_cast<float>(j) / divisions)));
}

std::vector<Vec3> BezierSpline::GetDrawPoints(int divisions) const {
    std::vector<Vec3> out;
    GetDrawPoints(divisions, out);
    return out;
}

}  // namespace engine
