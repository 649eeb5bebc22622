/*
 * Projects world points onto a tilted floor and finds the light and floor to do it with. A point
 * is taken into floor space by the inverse floor matrix, sheared there by the two light slants and
 * taken back to world space. The GetProjectedPoint overloads both end in FloorProjection, so all
 * callers share one formula.
 */
#include "game/shadows/ShadowUtils.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/shadows/ShadowSettings.h"
#include "game/shadows/ShadowTarget.h"

namespace game::ShadowUtils {

engine::Matrix4 GetProjectionGroundOffsetMatrix(float zDepth, const ShadowSettings& settings) {
    // A zDepth of 2 with a factor of 0.8 shifts the floor by -1.6.
    return engine::Matrix4::TRS({0, -zDepth * settings.distScaleFactor, 0}, 0, {1, 1, 1});
}

engine::Matrix4 GetGroundMatrix(const ShadowTarget& target, float zDepth,
                                const ShadowSettings& settings) {
    // The offset is on the right, so it applies in the target's local space: a tilted floor sinks
    // along its own y axis, scaled with the target.
    return target.transform()->localToWorldMatrix() *
           GetProjectionGroundOffsetMatrix(zDepth, settings);
}

engine::Vec3 GetProjectedPoint(engine::Vec3 point, ShadowSettings& settings,
                               const ShadowTarget& target, float zDepth) {
    const engine::Matrix4 ground = GetGroundMatrix(target, zDepth, settings);
    return GetProjectedPoint(point, settings, target, ground, ground.Inverse());
}

// The settings are not const because lightAngleTanZ fills its cache.
FloorProjection::FloorProjection(ShadowSettings& settings, const ShadowTarget& target,
                                 const engine::Matrix4& ground,
                                 const engine::Matrix4& groundInverse)
    : groundMatrix(ground),
      groundMatrixInverse(groundInverse),
      // A tilted floor turns the light with it.
      a(ShadowSettings::LimitedTan(settings.lightAngle + target.transform()->rotation())),
      b(settings.lightAngleTanZ()),
      distScaleFactor(settings.distScaleFactor) {}

engine::Vec3 FloorProjection::Project(engine::Vec3 point) const {
    // In floor space x runs along the floor and y is the height above it.
    const engine::Vec3 q = groundMatrixInverse.MultiplyPoint(point);
    // With a = -0.5, b = 1 and a factor of 0.8, the point (1, 2) lands at (1 + 1, 1.6) = (2, 1.6).
    // A point at height 0 keeps its x and y, so a shadow meets its object where that touches the
    // floor.
    const engine::Vec3 s{q.x - q.y * a, q.y * b * distScaleFactor, 0};
    return groundMatrix.MultiplyPoint(s);
}

engine::Vec3 GetProjectedPoint(engine::Vec3 point, ShadowSettings& settings,
                               const ShadowTarget& target, const engine::Matrix4& groundMatrix,
                               const engine::Matrix4& groundMatrixInverse) {
    return FloorProjection(settings, target, groundMatrix, groundMatrixInverse).Project(point);
}

ShadowSettings* FindShadowSettings(const engine::GameObject* obj) {
    for (const engine::GameObject* o = obj; o;) {
        if (auto* own = o->GetComponent<ShadowSettings>()) return own;
        engine::Transform* t = o->transform();
        // Goes through direct children only; from the second round on these include the siblings
        // of the object just left.
        for (int i = 0; i < t->childCount(); ++i)
            if (auto* s = t->GetChild(i)->gameObject()->GetComponent<ShadowSettings>()) return s;
        engine::Transform* parent = t->parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return engine::FindObjectOfType<ShadowSettings>();
}

// Unlike the light, the floor has no scene-wide fallback, so callers must handle null.
ShadowTarget* FindShadowTarget(const engine::GameObject* obj) {
    for (const engine::GameObject* o = obj; o;) {
        if (auto* target = o->GetComponentInChildren<ShadowTarget>()) return target;
        engine::Transform* parent = o->transform()->parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace game::ShadowUtils
