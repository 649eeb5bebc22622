// Draws the shadow of a curve (a cable) on the line renderer beside it: the curve is sampled
// every frame and each point is projected onto the floor by the sub-scene's light. A cable's
// shadow is a child of the cable object; its curve is then found by itself.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class BezierSplineComponent;
class LineRenderer;
}  // namespace engine

namespace game {

class ShadowSettings;
class ShadowTarget;

class LineShadow : public engine::Component {
    ENGINE_CLASS(LineShadow, engine::Component)
public:
    // Samples per curve segment.
    int resolution = 20;
    // Added to the depth of every point.
    float zOffset = 0;
    // The curve whose shadow is drawn; the one on the parent object when left empty.
    engine::Ref<engine::BezierSplineComponent> sourceSpline;
    // Found from this object when left empty.
    engine::Ref<ShadowTarget> shadowTarget;

    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<ShadowSettings> shadowSettings;
    // Curve-local samples of the latest frame, reused.
    std::vector<engine::Vec3> points;

    static void Reflect(engine::Reflector<LineShadow>& r);
    void LateUpdate() override;

private:
    bool reportedBadResolution_ = false;
};

}  // namespace game
