// A figure's pose: the joint angles of its rig plus the lean of its body and where its hips
// are, as a person writes it in a figure source, and the in-between of two poses.
#pragma once
#include "tools/bake/Drawing.h"

namespace bake {

// Angles in degrees. "Forward" is the way the figure faces (left, −x): a positive angle
// swings a limb forward.
struct LimbAngles {
    double root = 0;  // shoulder or hip: the upper segment's swing from hanging straight down
    double bend = 0;  // elbow (forearm swings forward) or knee (shin swings back)
    double end = 0;   // wrist or ankle: the hand's or foot's turn from its rest
};

struct Pose {
    Point root;          // hips moved from where they are when standing, pixels
    double lean = 0;     // the body tilted forward about the hips
    double neck = 0;     // the head tilted forward on the body
    double squash = 0;   // the body shorter and wider (an impact): 0 … 0.5
    double front = 0;    // 0 side on (facing left), 1 from the front, 2 turned round (facing right)
    LimbAngles armNear;  // the side toward the viewer, drawn over the body
    LimbAngles armFar;   // the other side, drawn behind it
    LimbAngles legNear;
    LimbAngles legFar;
};

// How the in-between runs from one key to the next.
enum class Ease { Linear, In, Out, InOut };

double ApplyEase(Ease ease, double t);

// The pose a share `t` (0 … 1) of the way from `a` to `b`, every value moved straight.
Pose Blend(const Pose& a, const Pose& b, double t);

}  // namespace bake
