/*
 * Blends a hierarchy between two recorded poses by writing local positions and rotations into the
 * transforms they share. Angles are first brought into one turn, so that the difference between
 * them shows the shorter way.
 */
#include "game/puppets/PuppetPoseUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "game/puppets/PuppetPose.h"

namespace game::PuppetPoseUtils {

namespace {

// An angle as a rotation's z Euler angle reads it: degrees in [0, 360).
float Wrapped(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which has to read as 0.
    return a >= 360.0f ? 0.0f : a;
}

}  // namespace

float LerpAngleShortest(float a, float b, float t) {
    a = Wrapped(a);
    b = Wrapped(b);
    // From 350 to 10 the difference of -340 becomes 20, so halfway is 360. From 10 to 350 it is
    // 340, which the next line turns into -20.
    float d = std::clamp(b - a - std::floor((b - a) / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return a + d * t;
}

void MoveToPoseLerp(const PuppetPose& p1, const PuppetPose& p2, float lerp) {
    const float t = std::clamp(lerp, 0.0f, 1.0f);
    const size_t n = std::min({p1.transforms.size(), p1.localPositions.size(),
                               p1.localRotations.size()});
    for (size_t i = 0; i < n; ++i) {
        engine::Transform* transform = p1.transforms[i].get();
        if (!transform) continue;
        // Matched by transform and not by index, since the two poses may hold different sets.
        const int j = p2.IndexOf(transform);
        if (j < 0 || static_cast<size_t>(j) >= p2.localPositions.size() ||
            static_cast<size_t>(j) >= p2.localRotations.size())
            continue;
        const engine::Vec3 a = p1.localPositions[i];
        const engine::Vec3 b = p2.localPositions[static_cast<size_t>(j)];
        transform->SetLocalPosition(a + (b - a) * t);
        transform->SetLocalRotation(LerpAngleShortest(
            p1.localRotations[i], p2.localRotations[static_cast<size_t>(j)], t));
    }
}

}  // namespace game::PuppetPoseUtils
