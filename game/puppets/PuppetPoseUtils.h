// Blending a puppet between two recorded poses.
#pragma once

namespace game {

class PuppetPose;

namespace PuppetPoseUtils {

// Moves every transform of `p1` that `p2` also holds a share `lerp` (clamped to 0 … 1) of
// the way from its place in `p1` to its place in `p2`: positions straight, rotations the
// shorter way round. Transforms only `p2` holds, and transforms destroyed since `p1` was
// saved, are left alone.
void MoveToPoseLerp(const PuppetPose& p1, const PuppetPose& p2, float lerp);

// The angle a share `t` of the shorter way from `a` to `b` (degrees), in [0, 360) + turn.
float LerpAngleShortest(float a, float b, float t);

}  // namespace PuppetPoseUtils

}  // namespace game
