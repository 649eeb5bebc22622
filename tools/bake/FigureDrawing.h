// A frame of a figure as ink shapes: the skeleton of its pose dressed in a bean body, a round
// head, limbs as tapering strokes ending in small ovals, and the props it shows; then drawn
// like any drawing source, so figures boil in the same hand as the props. Also the overlay
// drawing of a frame and its contact shadow.
#pragma once
#include <cstdint>
#include <string>

#include "tools/bake/Drawing.h"
#include "tools/bake/FigureSkeleton.h"
#include "tools/bake/FigureSource.h"
#include "tools/bake/Image.h"

namespace bake {

// The figure of one frame as a one-frame drawing on the rig's canvas; `seed` and the frame
// index pick its boil.
Drawing FigureShapes(const Rig& rig, const FigureFrame& frame, uint32_t seed,
                     const std::string& name);
// The pieces a figure is dressed in, in animation pixels from its pivot, for drawings made
// of separate parts (puppets): a limb's tapering stroke through its joints, the bean body,
// the round head, and the small ink ovals of a hand or a foot at the end of a limb.
Shape FigureLimbStroke(const Rig& rig, std::vector<Point> points, double weight);
Shape FigureBean(const Rig& rig, const Skeleton& skeleton, double front);
Shape FigureHead(const Rig& rig, const Skeleton& skeleton);
Shape FigureHand(const Rig& rig, const LimbJoints& joints);
Shape FigureFoot(const Rig& rig, const LimbJoints& joints);

// The rig's overlay placed on the same pose (nothing when the rig has none).
Drawing OverlayShapes(const Rig& rig, const FigureFrame& frame, uint32_t seed,
                      const std::string& name);

// Where a bone is in a pose and its turn, in animation pixels and degrees counter-clockwise,
// as drawn (a figure past the middle of a turn is drawn mirrored).
struct BonePlace {
    Point point;
    double angle = 0;
};
BonePlace PlaceOf(const Rig& rig, const Pose& pose, Bone bone);

// A figure's contact shadow: its silhouette squashed onto the floor to a fifth of its height,
// sheared away from the light, in black at a quarter opacity.
struct Shadow {
    Image image;
    Point pivot;  // canvas pixels, y up: the floor point under the figure's pivot
};
// The light the shadows are baked for, the sideways slant of a sub-scene's ShadowSettings
// (`lightAngle`, degrees): the story's lights throw a point's shadow tan 19.3° = 0.35 of its
// height to the right.
constexpr double kShadowLightAngle = -19.3;
Shadow ShadowOf(const Image& figure, Point pivot, double lightAngle = kShadowLightAngle);
// The shadow of the same figure drawn mirrored about its pivot (facing right), under the
// same light: the mirrored silhouette sheared the same way, so that it falls as the light
// throws it (a mirror image of the other shadow would slant against the light).
Shadow MirroredShadowOf(const Image& figure, Point pivot, double lightAngle = kShadowLightAngle);

}  // namespace bake
