// Drawn legs for a puppet whose upper body is physical: the figure's two legs in its start
// pose, and a step to either side as frames in which the feet shuffle over (the near foot
// first, then the far one) while the frame offsets carry the legs along.
#pragma once
#include <vector>

#include "tools/bake/Drawing.h"
#include "tools/bake/FigurePose.h"
#include "tools/bake/FigureRig.h"

namespace bake {

struct LegsDesc {
    double step = 24;  // pixels a step carries the legs
    int frames = 4;    // frames of the moving part of a step; one more shows it landed
    double lift = 8;   // pixels a swinging foot rises
    std::pair<double, double> limits{-30, 30};  // the upper body's lean on the hips, degrees
};

struct LegsFrame {
    Drawing drawing;  // on the rig's canvas, its pivot the floor under the hips
    Point offset;     // animation pixels moved when the frame is left
};

// The legs standing (one frame), or a step of `direction` (+1 right, -1 left).
std::vector<LegsFrame> LegsFrames(const Rig& rig, const Pose& pose, const LegsDesc& legs,
                                  int direction, const std::string& name);

}  // namespace bake
