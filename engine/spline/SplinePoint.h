// One point of a Bézier spline and the enumerations that steer how a spline is built and
// walked. Control offsets are relative to the point, in the spline's local coordinates.
#pragma once
#include "engine/core/Vector.h"
#include "engine/data/Reflect.h"

namespace engine {

// How the build treats a point's control offsets.
enum class SplinePointType {
    Corner = 0,        // both offsets are zero: the curve arrives and leaves in straight lines
    Smooth = 1,        // offsets computed from the neighbours
    Bezier = 2,        // the next offset is kept; the previous one is turned to mirror it
    BezierCorner = 3,  // both offsets kept as written
};

// How a segment's parameter maps onto the curve.
enum class SplineReparametrization {
    None = 0,    // the Bézier parameter itself
    Simple = 1,  // the parameter follows arc length
};

// What an iterator does at the end of the curve.
enum class SplineWrapMode {
    Once = 0,  // it stops there
};

struct SplinePoint {
    ENGINE_STRUCT(SplinePoint)
    Vec3 position;
    Vec3 control1;  // previous control, relative to position
    Vec3 control2;  // next control, relative to position
    SplinePointType type = SplinePointType::Smooth;

    // Scene data: {"position": [x, y, z], "control1": [...], "control2": [...], "type": "Smooth"}.
    static void Reflect(Reflector<SplinePoint>& r);
};

}  // namespace engine
