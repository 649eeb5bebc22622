// What the physics layer hands Box2D. Box2D asserts (and aborts the game) on values it
// cannot use: negative damping or density, positions and velocities that are not finite,
// and numbers so large that its arithmetic overflows. Designer fields declare these limits
// (so data is refused with an error naming the field); code that sets values is checked
// here, where they cross into Box2D: a refused value is logged as an error naming the
// object and left out (the body stays out of the world, the setter changes nothing), and
// the game goes on.
#pragma once
#include <cmath>
#include <string>
#include "engine/core/Vector.h"
#include "engine/data/FieldRange.h"
#include "engine/physics/Frame2D.h"

namespace engine {

class Component;

inline constexpr double kMaxDensity = 1e6;  // kg per square world unit
inline constexpr double kMaxFriction = 1e3;
inline constexpr double kMaxMass = 1e6;     // kg
inline constexpr double kMaxInertia = 1e9;  // kg·m²
inline constexpr double kMaxDrag = 1e6;     // linear and angular damping
inline constexpr double kMaxGravityScale = 1e3;
inline constexpr double kMaxFrequency = 1e3;  // Hz, springs and soft welds
inline constexpr double kMaxDampingRatio = 1e3;
inline constexpr double kMaxForce = 1e12;  // N (or N·s, N·m) handed over at once
// A body's world pose may lie a little beyond what one transform may hold (parents add
// up), but no further: beyond it Box2D's products of coordinates overflow floats.
inline constexpr double kMaxWorldCoordinate = 1e6;

namespace physics_limits {
inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Within(float v, double limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}
inline bool Within(Vec2 v, double limit) {
    return Within(v.x, limit) && Within(v.y, limit);
}
inline bool Between(float v, double min, double max) {
    return std::isfinite(v) && v >= min && v <= max;
}
// A world matrix Box2D can take as a body's frame and build shapes through.
inline bool SaneFrame(const Affine2D& m) {
    return Within(m.tx, kMaxWorldCoordinate) && Within(m.ty, kMaxWorldCoordinate) &&
           Within(m.a, kMaxScale * kMaxScale) && Within(m.b, kMaxScale * kMaxScale) &&
           Within(m.c, kMaxScale * kMaxScale) && Within(m.d, kMaxScale * kMaxScale);
}
std::string Number(float v);
inline std::string Shown(float v) {
    return Number(v);
}
inline std::string Shown(Vec2 v) {
    return "(" + Number(v.x) + ", " + Number(v.y) + ")";
}
// Logs that code gave `c` a value it refuses.
void LogRefused(const Component& c, const char* what, const std::string& shown, const char* mustBe);
// A value from code on its way into Box2D: true when `ok`, else logged (and to be dropped).
template <class V>
bool Accept(const Component& c, const char* what, V value, bool ok, const char* mustBe) {
    if (!ok) LogRefused(c, what, Shown(value), mustBe);
    return ok;
}
}  // namespace physics_limits

}  // namespace engine
