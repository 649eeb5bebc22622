// A figure's animations: sequences of keyed poses in seconds, in-betweened to the animation
// clock's 12 frames per second, with what the game needs of every frame (its offset, events
// and sound) and of the whole (turning around at the end, a template). One file holds a group
// of animations: content/figures/<figure>/<group>.json, baked onto the atlas page
// "<figure>-<group>".
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/bake/FigurePose.h"
#include "tools/bake/FigureRig.h"

namespace bake {

constexpr int kFramesPerSecond = 12;

struct FigureKey {
    double at = 0;  // seconds from the animation's start
    Pose pose;
    Ease ease = Ease::InOut;         // the in-between toward the next key
    std::vector<std::string> props;  // props shown from this key until the next
};

// A second person drawn in the same frames (a couple, people plugged together), with its
// own keys, standing `at` animation pixels from the figure's pivot.
struct FigurePartner {
    std::string field;  // "animations[3].partners[0]", for messages
    Point at;
    std::vector<FigureKey> keys;
};

struct FigureAnimation {
    std::string name;    // "anim-walk-loop-walk": the name scripts play
    std::string field;   // "animations[3]", for messages
    int frames = 0;      // duration × 12
    bool empty = false;  // frames that draw nothing ("anim-empty")
    std::vector<FigureKey> keys;
    std::vector<Point> offsets;  // one per frame, animation pixels, applied when it is left
    std::map<int, std::vector<std::string>> events;  // by frame
    std::map<int, std::string> sounds;               // by frame: SoundDefinition asset paths
    bool flipDirectionAtEnd = false;
    std::string templatePath;  // empty: not a template animation
    std::optional<Bone> secondaryPivot;
    double secondaryPivotAngle = 0;  // added to the bone's angle
    std::vector<FigurePartner> partners;
    // Pixels added to the canvas's width, half on each side, for frames wider than one
    // person (partners far apart).
    int wide = 0;
};

// One frame of an animation as the bake draws it.
struct FigureFrame {
    Pose pose;
    std::vector<std::string> props;
    std::vector<Pose> partners;  // one per partner of the animation
};

struct FigureGroup {
    std::string file;
    std::string figure;  // the folder: "person"
    std::string group;   // the file's name: "locomotion"
    std::vector<FigureAnimation> animations;

    std::string PageName() const { return figure + "-" + group; }
};

// The pose of every frame: frame i shows the animation at i / 12 seconds, between the keys
// around that moment (after the last key its pose is held). Empty animations give none.
std::vector<FigureFrame> InBetween(const FigureAnimation& animation);

// Throws SourceError naming the file and the field of the first fault.
FigureGroup ParseFigureGroup(const nlohmann::json& source, const std::string& file,
                             const std::string& figure, const std::string& group, const Rig& rig);
FigureGroup LoadFigureGroup(const std::filesystem::path& file, const Rig& rig);

}  // namespace bake
