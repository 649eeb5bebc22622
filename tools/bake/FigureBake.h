// The figure bake: every group of animations under <content>/figures/<figure>/ drawn frame by
// frame (figure, its two shadows, its overlay), packed onto the atlas page "<figure>-<group>"
// and described by one animation asset per animation,
// <out>/assets/animations/<figure>/<anim-name>.json (the format of docs/animation.md).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/bake/Bake.h"
#include "tools/bake/FigureDrawing.h"
#include "tools/bake/FigureRig.h"
#include "tools/bake/FigureSource.h"

namespace bake {

// The rig with the canvas of the animation's frames: wider by its `wide`, the pivot still in
// the middle.
Rig CanvasRig(const Rig& rig, const FigureAnimation& animation);

// The drawings of one frame.
struct FigureFrameImages {
    Image figure;
    std::optional<Image> overlay;  // when the rig has one
    Shadow shadow;
};
FigureFrameImages DrawFigureFrame(const Rig& rig, const FigureAnimation& animation,
                                  const FigureFrame& frame, int index);

// The names of a frame's sprites on its page.
std::string FigureSpriteName(const std::string& animation, int frame);

struct FigureGroupResult {
    std::vector<std::string> outputs;   // the files written, relative to `out`
    std::vector<std::string> warnings;  // frames that reach the canvas edge
};
// Bakes one group. Throws SourceError.
FigureGroupResult BakeFigureGroup(const Rig& rig, const FigureGroup& group,
                                  const std::filesystem::path& out);

// The figure bake of `Bake`: figures whose sources are unchanged are skipped, the outputs of a
// removed group go with its stamp (<out>/figures/<page>.hash).
void BakeFigures(const BakeOptions& options, BakeReport& report);

// Where a figure's rig is: <content>/figures/<figure>/rig.json; every other .json beside it
// is a group of animations.
constexpr const char* kRigFile = "rig.json";

}  // namespace bake
