/*
 * Builds the drawings of a puppet's two legs, standing or shuffling one step sideways. LegsFrames
 * takes the feet of the posed skeleton, moves them along the step, lets LegReaching find each knee
 * and turns the joints into strokes and feet. The hips stay put in every drawing: the travel lies
 * in the frame offsets alone.
 */
#include "tools/bake/PuppetLegsDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/bake/FigureDrawing.h"
#include "tools/bake/FigureMath.h"
#include "tools/bake/FigureSkeleton.h"
#include "tools/bake/Random.h"

namespace bake {

namespace {

// The knee of a leg from the hip to the ankle: it bends toward the figure's front (-x).
LimbJoints LegReaching(const Rig& rig, Point hip, Point ankle) {
    const double dx = ankle.x - hip.x, dy = ankle.y - hip.y;
    const double reach = rig.thigh + rig.shin;
    double d = std::hypot(dx, dy);
    // Keeps d strictly between the folded and the stretched leg, so the bones form a triangle and
    // the division by d holds.
    const double shortest = std::abs(rig.thigh - rig.shin) + 1e-3;
    d = std::clamp(d, shortest, reach - 1e-3);
    const double ux = dx / std::max(std::hypot(dx, dy), 1e-9);
    const double uy = dy / std::max(std::hypot(dx, dy), 1e-9);
    // Law of cosines at the hip: bones of 50 and d = 80 give 6400 / 8000 = 0.8, about 37 degrees.
    // For a leg pointing down, the negative angle moves the knee to -x.
    const double cosA = (rig.thigh * rig.thigh + d * d - rig.shin * rig.shin) / (2 * rig.thigh * d);
    const double a = -std::acos(std::clamp(cosA, -1.0, 1.0));
    const Point thigh{ux * std::cos(a) - uy * std::sin(a), ux * std::sin(a) + uy * std::cos(a)};
    LimbJoints j;
    j.root = hip;
    j.middle = {hip.x + thigh.x * rig.thigh, hip.y + thigh.y * rig.thigh};
    // An ankle out of reach is drawn where the leg reaches, along the same line.
    j.end = {hip.x + ux * d, hip.y + uy * d};
    j.endAngle = 0;  // the foot flat, pointing forward
    return j;
}

double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

std::vector<LegsFrame> LegsFrames(const Rig& rig, const Pose& pose, const LegsDesc& legs,
                                  int direction, const std::string& name) {
    const Skeleton s = SkeletonOf(rig, pose);
    const Point hip = s.pelvis;
    const Point nearRest = s.legNear.end, farRest = s.legFar.end;
    const double travel = direction * legs.step;
    const int moving = direction == 0 ? 0 : legs.frames;
    std::vector<LegsFrame> frames;
    for (int k = 0; k <= moving; ++k) {
        const double t = moving ? static_cast<double>(k) / moving : 0;
        // Where the feet are, from where the hips stood when the step began.
        auto foot = [&](Point rest, double from) {
            // The near foot swings in the first half, the far one in the second. At t = 0.5 of a
            // 24 pixel step the near foot stands at +24 and the hips at 12, so local() sees the
            // feet at +12 and -12.
            const double p = std::clamp((t - from) / 0.5, 0.0, 1.0);
            const double up = p > 0 && p < 1 ? legs.lift * std::sin(std::numbers::pi * p) : 0;
            return Point{rest.x + travel * Smooth(p), rest.y + up};
        };
        const double hipsAt = travel * t;
        auto local = [&](Point p) { return Point{p.x - hipsAt, p.y}; };
        const LimbJoints nearLeg = LegReaching(rig, hip, local(foot(nearRest, 0)));
        const LimbJoints farLeg = LegReaching(rig, hip, local(foot(farRest, 0.5)));

        Drawing d;
        d.file = rig.file;
        d.name = name + "_" + std::to_string(k);
        d.width = rig.width;
        d.height = rig.height;
        d.pivot = Add(rig.pivot, {hip.x, 0});
        d.seed = SeedFromName(d.name);
        d.weightJitter = rig.weightJitter;
        for (const auto& [leg, weight] :
             {std::pair{farLeg, rig.farLimb}, {nearLeg, rig.nearLimb}}) {
            d.shapes.push_back(FigureLimbStroke(rig, {leg.root, leg.middle, leg.end}, weight));
            d.shapes.push_back(FigureFoot(rig, leg));
        }
        for (Shape& shape : d.shapes) {
            shape.center = Add(shape.center, rig.pivot);
            shape.around = Add(shape.around, rig.pivot);
            for (auto& q : shape.points) q = Add(q, rig.pivot);
        }
        // Four moving frames of a 24 pixel step carry 6 each; the landed frame adds nothing, its
        // feet being back under the hips.
        const Point offset = k < moving ? Point{travel / moving, 0} : Point{0, 0};
        frames.push_back({std::move(d), offset});
    }
    return frames;
}

}  // namespace bake
