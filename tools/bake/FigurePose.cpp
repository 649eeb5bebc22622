/*
 * Computes the in-between of two poses: ApplyEase bends a share of time into a share of movement,
 * and Blend moves every number of the pose by the share it is given, without easing it.
 */
#include "tools/bake/FigurePose.h"

#include <algorithm>
#include "tools/bake/FigureMath.h"

namespace bake {

namespace {

using bake::Mix;  // the overloads below mix whole poses from these numbers

LimbAngles Mix(const LimbAngles& a, const LimbAngles& b, double t) {
    return {Mix(a.root, b.root, t), Mix(a.bend, b.bend, t), Mix(a.end, b.end, t)};
}

}  // namespace

double ApplyEase(Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::In:
            return t * t;
        case Ease::Out:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOut:
            return t * t * (3 - 2 * t);
    }
    return t;
}

// Angles are mixed as plain numbers with no wrap at a full turn: halfway from 350 to 10 is 180, so
// a limb swings the long way round.
Pose Blend(const Pose& a, const Pose& b, double t) {
    Pose p;
    p.root = {Mix(a.root.x, b.root.x, t), Mix(a.root.y, b.root.y, t)};
    p.lean = Mix(a.lean, b.lean, t);
    p.neck = Mix(a.neck, b.neck, t);
    p.squash = Mix(a.squash, b.squash, t);
    p.front = Mix(a.front, b.front, t);
    p.armNear = Mix(a.armNear, b.armNear, t);
    p.armFar = Mix(a.armFar, b.armFar, t);
    p.legNear = Mix(a.legNear, b.legNear, t);
    p.legFar = Mix(a.legFar, b.legFar, t);
    return p;
}

}  // namespace bake
