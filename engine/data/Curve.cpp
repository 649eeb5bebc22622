/*
 * Builds, evaluates and serializes keyframe curves. The constructor and AddKey both keep the keys
 * in time order, which Evaluate needs for its binary search. Reading goes through the constructor,
 * so keys in a file may come in any order.
 */
#include "engine/data/Curve.h"

#include <algorithm>

namespace engine {

// The stable sort keeps keys of equal time in their given order, which decides the values on
// either side of a jump.
Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 10) the slope is 5; using it at both ends makes the cubic a straight
    // line. Equal times give 0 instead of a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void Curve::AddKey(Keyframe key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(it, key);
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above ensure that a key lies on both sides. With two keys at the same time,
    // that exact time starts from the later one.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    // Hermite basis; tangents are slopes per unit of time, hence the scale by dt.
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    // Halfway, h00 and h01 are 0.5 and h10 and h11 are 0.125 and -0.125, so flat tangents give the
    // mean of both values.
    float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void FieldTraits<Curve>::Read(Curve& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array()) {
        ctx.Fail(Name(), j);
        return;
    }
    std::vector<Keyframe> keys;
    for (auto& k : j["keys"]) {
        float n[4] = {0, 0, 0, 0};
        // Two numbers leave the tangents at 0; three are refused because a lone tangent would be
        // ambiguous. A bad key leaves v as it was.
        if (!detail::ReadNumbers(k, 2, 4, n) || k.size() == 3) {
            ctx.Fail("a key [time, value] or [time, value, inTangent, outTangent]", k);
            return;
        }
        keys.push_back({n[0], n[1], n[2], n[3]});
    }
    v = Curve(std::move(keys));
}

Json FieldTraits<Curve>::Write(const Curve& v) {
    Json keys = Json::array();
    for (auto& k : v.keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return Json{{"keys", keys}};
}

}  // namespace engine
