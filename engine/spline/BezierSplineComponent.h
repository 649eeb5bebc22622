// The Bézier spline of a scene object: the points a designer drew, in the object's local
// coordinates. Code works on spline(), made from those points on first use; a cable lays
// its links along it and then refills it with its drawn curve every frame.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/data/FieldTraits.h"
#include "engine/spline/BezierSpline.h"

namespace engine {

class BezierSplineComponent final : public Component {
    ENGINE_CLASS(BezierSplineComponent, Component)
public:
    // Designer data; read once, when spline() is first asked for.
    std::vector<SplinePoint> points;
    int stepCount = BezierSpline::kDefaultStepCount;
    SplineReparametrization reparametrization = SplineReparametrization::None;

    // The working spline, built from the designer's points on first use.
    BezierSpline& spline();

    static void Reflect(Reflector<BezierSplineComponent>& r);

private:
    BezierSpline spline_;
    bool made_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::SplinePointType, {engine::SplinePointType::Corner, "Corner"},
                  {engine::SplinePointType::Smooth, "Smooth"},
                  {engine::SplinePointType::Bezier, "Bezier"},
                  {engine::SplinePointType::BezierCorner, "BezierCorner"})
ENGINE_ENUM_NAMES(engine::SplineReparametrization, {engine::SplineReparametrization::None, "None"},
                  {engine::SplineReparametrization::Simple, "Simple"})
