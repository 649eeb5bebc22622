// The projection of shadows: where the light of a ShadowSettings throws the shadow of a
// world point onto the floor of a ShadowTarget, and how shadow components find the two.
#pragma once
#include "engine/core/Matrix4.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}

namespace game {

class ShadowSettings;
class ShadowTarget;

namespace ShadowUtils {

// A translation by (0, -zDepth × distScaleFactor, 0): lowers the floor by zDepth.
engine::Matrix4 GetProjectionGroundOffsetMatrix(float zDepth, const ShadowSettings& settings);
// The floor matrix: the target's local-to-world matrix lowered by zDepth.
engine::Matrix4 GetGroundMatrix(const ShadowTarget& target, float zDepth,
                                const ShadowSettings& settings);

// A floor and its light, built once for projecting many points: the floor matrix, its
// inverse and the two slants.
struct FloorProjection {
    engine::Matrix4 groundMatrix, groundMatrixInverse;
    float a = 0, b = 0, distScaleFactor = 1;

    FloorProjection(ShadowSettings& settings, const ShadowTarget& target,
                    const engine::Matrix4& ground, const engine::Matrix4& groundInverse);
    engine::Vec3 Project(engine::Vec3 point) const;
};

// The shadow of a world point on the target's floor lowered by zDepth.
engine::Vec3 GetProjectedPoint(engine::Vec3 point, ShadowSettings& settings,
                               const ShadowTarget& target, float zDepth);
// The same with the floor matrix and its inverse built once, for many points.
engine::Vec3 GetProjectedPoint(engine::Vec3 point, ShadowSettings& settings,
                               const ShadowTarget& target, const engine::Matrix4& groundMatrix,
                               const engine::Matrix4& groundMatrixInverse);

// The object itself, then its direct children in order, then the same one level up; with no
// parent left, the first ShadowSettings among the loaded objects. Null when there is none.
ShadowSettings* FindShadowSettings(const engine::GameObject* obj);
// The first ShadowTarget on the object or its active descendants (depth first), then the
// same from its parent upwards. Null when none is found up to the root.
ShadowTarget* FindShadowTarget(const engine::GameObject* obj);

}  // namespace ShadowUtils
}  // namespace game
