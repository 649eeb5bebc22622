/*
 * Turns the spline into drawn points once per frame. Start finds the components and sets the
 * texture tiling from the length the spline has then. LateUpdate samples the curve, replaces each
 * point's depth, optionally eases points from oldPoints, and passes them to the line renderer.
 */
#include "game/props/Line.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(Line)

void Line::Reflect(engine::Reflector<Line>& r) {
    r.Field("resolution", &Line::resolution)
        .Field("zOffsetStart", &Line::zOffsetStart)
        .Field("zOffsetEnd", &Line::zOffsetEnd)
        .Field("moveTime", &Line::moveTime)
        .Field("sortingLayer", &Line::sortingLayer)
        .Field("sortingOrder", &Line::sortingOrder)
        // After the cables' own late update, so the line shows this frame's curve.
        .ExecutionOrder(100);
}

float Line::TilingFor(float length) {
    // A length of 12 gives 2.4 steps, rounded to 2, so 2 * 5 * 0.05 = 0.5; a length of 13 rounds
    // to 3 steps and gives 0.75.
    return engine::Mathf::Round(length / kTilingStep) * kTilingStep * textureScale;
}

void Line::Start() {
    spline = GetComponent<engine::BezierSplineComponent>();
    lineRenderer = GetComponent<engine::LineRenderer>();
    renderer = GetComponent<engine::Renderer>();
    if (!spline || !renderer)
        engine::Log::Error("Line on " + gameObject()->path() +
                           ": needs a BezierSplineComponent and a renderer on its object");
    materialProperties.Clear();
    if (!spline || !renderer) return;
    const float length = spline->spline().length();
    materialProperties.SetVector("_MainTex_ST", {TilingFor(length), 1, 0, 0});
    renderer->SetPropertyBlock(materialProperties);
}

void Line::LateUpdate() {
    engine::BezierSplineComponent* curve = spline.get();
    if (!curve || !renderer) return;
    if (renderer->sortingLayerName != sortingLayer) renderer->sortingLayerName = sortingLayer;
    renderer->sortingOrder = sortingOrder;
    if (resolution < 1) return;
    curve->spline().GetDrawPoints(resolution, points);
    const int n = static_cast<int>(points.size());
    // A changed point count restarts the easing from the current curve, which also keeps the
    // oldPoints index below in range.
    if (moveTime > 0 && oldPoints.size() != points.size()) oldPoints = points;
    // Share of the remaining way covered this frame: 0.02 s with a moveTime of 0.1 gives 0.2. The
    // clamp stops a long frame from overshooting.
    const float follow =
        moveTime > 0 ? engine::Mathf::Clamp01(engine::Time::deltaTime() / moveTime) : 0.0f;
    engine::LineRenderer* drawer = lineRenderer.get();
    if (drawer) drawer->SetPositionCount(n);
    for (int j = 0; j < n; ++j) {
        const float t = n > 1 ? engine::Mathf::Clamp01(float(j) / float(n - 1)) : 0.0f;
        engine::Vec3 p = points[j];
        // The spline's own depth is dropped; halfway along, the default offsets give -0.8.
        p.z = zOffsetStart + t * (zOffsetEnd - zOffsetStart);
        // The ends next to the items are never smoothed: they must stay on the items.
        if (moveTime > 0 && j >= 2 && j != n - 2) {
            oldPoints[j] = engine::Vec3::Lerp(oldPoints[j], p, follow);
            p = oldPoints[j];
        }
        if (drawer) drawer->SetPosition(j, p);
    }
}

}  // namespace game
