// A designer curve: keyframes with in and out tangents, evaluated by cubic Hermite
// interpolation between keys and held at the end values beyond them. Used for camera
// shake strength and dialogue jumps.
#pragma once
#include <vector>
#include "engine/data/FieldTraits.h"

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Time of the last key (0 for an empty curve).
    float lastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    void AddKey(Keyframe key);
    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

inline bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent;
}

// {"keys": [[time, value], [time, value, inTangent, outTangent], ...]}
template <>
struct FieldTraits<Curve> {
    static std::string Name() { return "a curve {\"keys\": [[time, value, in, out], ...]}"; }
    static void Read(Curve& v, const Json& j, LoadContext& ctx);
    static void Copy(const Curve& src, Curve& dst, CopyContext&) { dst = src; }
    static Json Write(const Curve& v);
};

}  // namespace engine
