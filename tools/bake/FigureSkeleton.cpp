#include "tools/bake/FigureSkeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include "tools/bake/FigureMath.h"

namespace bake {

namespace {

constexpr double kAnkleHeight = 3;  // the ankle above the floor when the foot is flat
constexpr double kHipInset = 10;    // the hips sit this far inside the bean's lower end
constexpr double kShoulderDrop = 12;
// Seen from the front the limbs stand apart by these shares of the body's width.
constexpr double kShoulderSpread = 0.5;
constexpr double kHipSpread = 0.26;

Point Scale(Point a, double s) {
    return {a.x * s, a.y * s};
}

// The direction of a limb hanging at `forward` degrees: 0 straight down, positive toward
// the figure's front (−x).
Point Hanging(double forward) {
    return {-std::sin(Radians(forward)), -std::cos(Radians(forward))};
}

// Seen from the front a limb's swing forward and back points at the viewer: only its
// height shows.
Point Seen(Point direction, double front) {
    return {direction.x * (1 - std::clamp(front, 0.0, 1.0)), direction.y};
}

LimbJoints Arm(Point root, double bodyAngle, const LimbAngles& a, const Rig& rig, double front) {
    // The arm hangs along the body, so a leaning body carries it.
    const double upper = -bodyAngle + a.root;
    const double lower = upper + a.bend;
    LimbJoints j;
    j.root = root;
    j.middle = Add(root, Scale(Seen(Hanging(upper), front), rig.upperArm));
    j.end = Add(j.middle, Scale(Seen(Hanging(lower), front), rig.foreArm));
    j.endAngle = -(lower + a.end);
    return j;
}

LimbJoints Leg(Point root, const LimbAngles& a, const Rig& rig, double front) {
    // Legs hang from the world's vertical: a lean bends the figure at the hips.
    const double upper = a.root;
    const double lower = upper - a.bend;
    LimbJoints j;
    j.root = root;
    j.middle = Add(root, Scale(Seen(Hanging(upper), front), rig.thigh));
    j.end = Add(j.middle, Scale(Seen(Hanging(lower), front), rig.shin));
    j.endAngle = -(lower + a.end);
    return j;
}

}  // namespace

Skeleton SkeletonOf(const Rig& rig, const Pose& pose) {
    Skeleton s;
    s.pelvis = {pose.root.x, rig.thigh + rig.shin + kAnkleHeight + pose.root.y};
    s.bodyAngle = pose.lean;
    const Point up{-std::sin(Radians(pose.lean)), std::cos(Radians(pose.lean))};
    // Across the body (+x when upright): seen from the front the near limbs stand this side.
    const Point side{up.y, -up.x};
    const double squash = std::clamp(pose.squash, 0.0, 0.5);
    s.bodyLength = rig.bodyLength * (1 - squash);
    s.bodyWidth = rig.bodyWidth * (1 + squash) * (1 - 0.12 * pose.front);
    s.bodyBottom = Add(s.pelvis, Scale(up, -kHipInset * (1 - squash)));
    s.bodyTop = Add(s.bodyBottom, Scale(up, s.bodyLength));
    s.headAngle = pose.lean + pose.neck;
    const Point headUp{-std::sin(Radians(s.headAngle)), std::cos(Radians(s.headAngle))};
    s.head = Add(s.bodyTop, Scale(headUp, rig.neckGap + rig.headRadius));

    const Point shoulder = Add(s.bodyTop, Scale(up, -kShoulderDrop));
    const double arms = s.bodyWidth * kShoulderSpread * pose.front;
    const double legs = s.bodyWidth * kHipSpread * pose.front;
    s.armNear = Arm(Add(shoulder, Scale(side, arms)), pose.lean, pose.armNear, rig, pose.front);
    s.armFar = Arm(Add(shoulder, Scale(side, -arms)), pose.lean, pose.armFar, rig, pose.front);
    s.legNear = Leg(Add(s.pelvis, Scale(side, legs)), pose.legNear, rig, pose.front);
    s.legFar = Leg(Add(s.pelvis, Scale(side, -legs)), pose.legFar, rig, pose.front);
    return s;
}

Point Skeleton::Origin(Bone bone) const {
    switch (bone) {
        case Bone::Body:
            return pelvis;
        case Bone::Head:
            return head;
        case Bone::HandNear:
            return armNear.end;
        case Bone::HandFar:
            return armFar.end;
        case Bone::FootNear:
            return legNear.end;
        case Bone::FootFar:
            return legFar.end;
    }
    return pelvis;
}

double Skeleton::Angle(Bone bone) const {
    switch (bone) {
        case Bone::Body:
            return bodyAngle;
        case Bone::Head:
            return headAngle;
        case Bone::HandNear:
            return armNear.endAngle;
        case Bone::HandFar:
            return armFar.endAngle;
        case Bone::FootNear:
            return legNear.endAngle;
        case Bone::FootFar:
            return legFar.endAngle;
    }
    return 0;
}

Point OnBone(const Skeleton& skeleton, Bone bone, Point p) {
    const double a = Radians(skeleton.Angle(bone));
    const Point o = skeleton.Origin(bone);
    return {o.x + p.x * std::cos(a) - p.y * std::sin(a),
            o.y + p.x * std::sin(a) + p.y * std::cos(a)};
}

}  // namespace bake
