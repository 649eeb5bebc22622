// A puppet's rig description, content/puppets/<name>.json: which figure it is made of, the
// pose it starts in (the posture of the animation frame it replaces), which parts of the
// figure are bodies of their own, how their joints may bend, their masses, and where cables
// may be fastened. The bake turns it into a template of jointed bodies drawn in ink.
#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/bake/FigurePose.h"
#include "tools/bake/FigureRig.h"
#include "tools/bake/PuppetLegsDrawing.h"

namespace bake {

// The pieces a figure is cut into, in the order they are drawn (far side first).
enum class PuppetPart {
    UpperArmFar,
    ForeArmFar,
    ThighFar,
    ShinFar,
    Body,
    Head,
    ThighNear,
    ShinNear,
    UpperArmNear,
    ForeArmNear,
};
constexpr int kPuppetPartCount = 10;

const char* PuppetPartName(PuppetPart part);
std::optional<PuppetPart> PuppetPartByName(const std::string& name);
// The part it hangs from (the body hangs from nothing: it returns itself).
PuppetPart PuppetParent(PuppetPart part);

// What becomes of a part: a body of its own, drawn onto (and moving with) the part it hangs
// from, or left out with everything that hangs from it.
enum class PartRole { Body, Merged, None };

struct PuppetPartDesc {
    PartRole role = PartRole::Merged;
    double mass = 0;                                  // kg; 0: the part's default
    std::optional<std::pair<double, double>> limits;  // in the pose value of its joint
    std::string field;                                // "parts.head", for messages
};

struct PuppetRig {
    std::string file;
    std::string name;    // the file's stem: templates/puppets/<name>.json
    std::string figure;  // content/figures/<figure>/rig.json
    Rig rig;
    Pose pose;
    std::string layer = "Puppets";
    std::string sortingLayer = "Characters";
    int sortingOrder = 0;
    double drag = 0.5;
    double angularDrag = 2;
    bool fadeInGravity = true;
    bool overlay = false;  // the figure's overlay (the male mark) drawn on the parts
    // A contact shadow (the figure's baked shadow drawing) kept on the floor under the feet.
    bool shadow = false;
    std::array<PuppetPartDesc, kPuppetPartCount> parts;
    std::vector<Bone> cables;  // a PuppetCableConnectionPoint at each of these bones
    // Drawn legs that step (PuppetLegs) instead of physical thighs and shins.
    std::optional<LegsDesc> legs;

    const PuppetPartDesc& Part(PuppetPart part) const { return parts[static_cast<size_t>(part)]; }
    // The part whose body carries `part`: itself, or the nearest body it is merged into.
    PuppetPart Carrier(PuppetPart part) const;
    bool Drawn(PuppetPart part) const;
};

// The pose value a part's joint limits are written in, its value in `pose`, and how the
// physical joint angle follows it (+1 or -1).
struct JointMeasure {
    const char* value;  // "neck", "shoulder", "elbow", "hip", "knee"
    double atPose = 0;
    double sign = 1;
};
JointMeasure JointMeasureOf(PuppetPart part, const Pose& pose);
// The limits of the hinge's angle (0 in the start pose) for limits in the pose value.
std::pair<double, double> HingeLimits(PuppetPart part, const Pose& pose,
                                      std::pair<double, double> limits);

// Reads the description; `figures` is content/figures. Throws SourceError naming the file
// and the field of the first fault.
PuppetRig LoadPuppetRig(const std::filesystem::path& file, const std::filesystem::path& figures);

}  // namespace bake
