// Small figure sources for the figure bake's tests: a rig with one named pose and groups of
// animations written inline.
#pragma once
#include <string>

namespace bake::testing {

inline std::string SmallRig() {
    return R"({"canvas": [300, 260], "pivot": [150, 20],
  "overlay": [{"bone": "body", "shapes": [{"type": "polyline", "points": [[-9, 4], [-19, 4]]}]}],
  "poses": [{"name": "stand", "lean": 2, "armNear": [4, 8], "armFar": [-3, 6]}]})";
}

// A group of animations: `animations` is the inside of the list.
inline std::string Group(const std::string& animations) {
    return R"({"animations": [)" + animations + "]}";
}

inline std::string HeldAnimation(const std::string& name, double duration = 0.25) {
    return R"({"name": ")" + name + R"(", "duration": )" + std::to_string(duration) +
           R"(, "keys": [{"at": 0, "pose": "stand"}]})";
}

}  // namespace bake::testing
