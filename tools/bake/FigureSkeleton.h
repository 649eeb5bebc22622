// Where every joint of a rig is in a pose: the forward kinematics from the hips out, in
// animation pixels from the figure's pivot (the floor between its feet), y up, facing left.
#pragma once
#include "tools/bake/FigurePose.h"
#include "tools/bake/FigureRig.h"

namespace bake {

struct LimbJoints {
    Point root, middle, end;  // shoulder, elbow, wrist or hip, knee, ankle
    double endAngle = 0;      // the hand's or foot's turn, degrees counter-clockwise
};

struct Skeleton {
    Point pelvis;
    Point bodyBottom, bodyTop;  // the bean's ends along its axis
    double bodyAngle = 0;       // counter-clockwise from upright
    double bodyLength = 0, bodyWidth = 0;
    Point head;
    double headAngle = 0;
    LimbJoints armNear, armFar, legNear, legFar;

    // A bone's origin and its turn from rest, degrees counter-clockwise.
    Point Origin(Bone bone) const;
    double Angle(Bone bone) const;
};

Skeleton SkeletonOf(const Rig& rig, const Pose& pose);

// The point of a bone's frame at local `p` (canvas directions at rest).
Point OnBone(const Skeleton& skeleton, Bone bone, Point p);

}  // namespace bake
