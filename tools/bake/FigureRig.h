// A figure's rig: the proportions and line weights of one person (a round head, a bean body,
// two jointed arms and legs), the shapes it carries on its bones (props, and the overlay that
// marks a gender variant), and its library of named poses. Read from
// content/figures/<figure>/rig.json.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/bake/Drawing.h"
#include "tools/bake/FigurePose.h"

namespace bake {

// The points a prop or an overlay can hang on, and a secondary pivot can follow.
enum class Bone { Body, Head, HandNear, HandFar, FootNear, FootFar };

// Shapes drawn on a bone, written in canvas directions as they sit when the figure stands
// at rest; they turn and move with the bone.
struct Attachment {
    std::string name;
    Bone bone = Bone::Body;
    std::vector<Shape> shapes;
};

struct Rig {
    std::string file;
    int width = 440;  // canvas of every frame, pixels
    int height = 320;
    Point pivot{220, 20};  // the floor between the feet

    // Proportions, pixels.
    double headRadius = 22;
    double bodyLength = 70;
    double bodyWidth = 32;
    double neckGap = 3;
    double upperArm = 40;
    double foreArm = 38;
    double thigh = 44;
    double shin = 44;
    double foot = 17;
    double hand = 4.5;

    // Line weights, pixels, and the boil.
    double outline = 4.5;
    double nearLimb = 4;
    double farLimb = 3.2;
    double wobble = 1;
    double weightJitter = 0.15;

    std::vector<Attachment> props;    // shown where a key names them
    std::vector<Attachment> overlay;  // the overlay drawing of every frame; none: no overlay
    std::map<std::string, Pose> poses;

    const Attachment* FindProp(const std::string& name) const;
};

// Throws SourceError naming the file and the field of the first fault.
Rig ParseRig(const nlohmann::json& source, const std::string& file);
Rig LoadRig(const std::filesystem::path& file);

// Reads a pose object of a source: its "pose" names a pose of the rig to start from, the
// other fields replace that pose's values. `extra` lists further fields the caller reads.
Pose ReadPose(const SourceField& field, const Rig& rig,
              const std::vector<std::string_view>& extra = {});

std::optional<Bone> BoneByName(const std::string& name);

}  // namespace bake
