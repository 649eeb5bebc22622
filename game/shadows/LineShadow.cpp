/*
 * Rebuilds a line renderer's points from a curve in each late update. References that are still
 * empty are looked up first, then the curve is sampled in its own space, and each sample goes to
 * world space, onto the floor and finally to its depth. When something needed is missing, the line
 * is emptied, so no outdated shadow stays on screen.
 */
#include "game/shadows/LineShadow.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/BezierSplineComponent.h"
#include "game/shadows/ShadowSettings.h"
#include "game/shadows/ShadowTarget.h"
#include "game/shadows/ShadowUtils.h"

namespace game {

ENGINE_REGISTER(LineShadow)

void LineShadow::Reflect(engine::Reflector<LineShadow>& r) {
    r.Field("resolution", &LineShadow::resolution)
        .Field("zOffset", &LineShadow::zOffset)
        .Field("sourceSpline", &LineShadow::sourceSpline)
        .Field("shadowTarget", &LineShadow::shadowTarget)
        // After the cables, which refill their curves in their own late update.
        .ExecutionOrder(100);
}

void LineShadow::LateUpdate() {
    // Empty references are searched for again each frame, so a light, floor or curve that appears
    // later is still picked up.
    if (!shadowSettings) shadowSettings = ShadowUtils::FindShadowSettings(gameObject());
    if (!lineRenderer) {
        lineRenderer = GetComponent<engine::LineRenderer>();
        // The points are world points, wherever this object is.
        if (engine::LineRenderer* line = lineRenderer.get()) line->useWorldSpace = true;
    }
    if (!shadowTarget) shadowTarget = ShadowUtils::FindShadowTarget(gameObject());
    if (!sourceSpline)
        if (engine::Transform* parent = transform()->parent())
            sourceSpline = parent->GetComponent<engine::BezierSplineComponent>();
    engine::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    ShadowSettings* settings = shadowSettings.get();
    ShadowTarget* target = shadowTarget.get();
    engine::BezierSplineComponent* curve = sourceSpline.get();
    if (resolution < 1) {
        // The flag is not reset, so a component reports this once and not every frame.
        if (!reportedBadResolution_)
            engine::Log::Error(DebugName() + ": resolution " + std::to_string(resolution) +
                               " must be at least 1; nothing is drawn");
        reportedBadResolution_ = true;
        line->SetPositionCount(0);
        return;
    }
    // A curve needs at least two points to have a length to draw.
    if (!settings || !target || !curve || curve->spline().pointCount() <= 1) {
        line->SetPositionCount(0);
        return;
    }
    curve->spline().GetDrawPoints(resolution, points);
    const int n = static_cast<int>(points.size());
    line->SetPositionCount(n);
    const engine::Matrix4 ground = ShadowUtils::GetGroundMatrix(*target, 0, *settings);
    // Built once per frame, as the matrix inverse and the tangents are the same for all points.
    const ShadowUtils::FloorProjection floor(*settings, *target, ground, ground.Inverse());
    const engine::Matrix4 curveToWorld = curve->transform()->localToWorldMatrix();
    const engine::Vec3 depth{0, 0, zOffset};
    // zOffset is added after the projection, so it shifts the depth without moving the shadow
    // along the floor.
    for (int i = 0; i < n; ++i)
        line->SetPosition(i, floor.Project(curveToWorld.MultiplyPoint(points[i])) + depth);
}

}  // namespace game
