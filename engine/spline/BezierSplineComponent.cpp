/*
 * Turns the designer's fields into a working spline on the first request and hands out that same
 * object from then on. The reflected names are the keys under which scene data fills those fields.
 */
#include "engine/spline/BezierSplineComponent.h"

namespace engine {

ENGINE_REGISTER(BezierSplineComponent)

void SplinePoint::Reflect(Reflector<SplinePoint>& r) {
    r.Field("position", &SplinePoint::position)
        .Field("control1", &SplinePoint::control1)
        .Field("control2", &SplinePoint::control2)
        .Field("type", &SplinePoint::type);
}

void BezierSplineComponent::Reflect(Reflector<BezierSplineComponent>& r) {
    r.Field("points", &BezierSplineComponent::points)
        .Field("stepCount", &BezierSplineComponent::stepCount)
        .Field("reparametrization", &BezierSplineComponent::reparametrization);
}

BezierSpline& BezierSplineComponent::spline() {
    // Made on demand rather than in Awake: the cable beside it may awake first and ask.
    if (!made_) {
        made_ = true;
        for (const SplinePoint& p : points)
            spline_.AddPoint(p.position, p.type, p.control1, p.control2);
        // Must precede Build, which sizes each segment's arc table by this count; a value of 1 or
        // less leaves the default of 10.
        spline_.SetStepCount(stepCount);
        spline_.SetReparametrization(reparametrization);
        spline_.Build();
    }
    return spline_;
}

}  // namespace engine
