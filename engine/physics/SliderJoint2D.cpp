/*
 * Turns the stored angle, motor and limits into a Box2D prismatic joint and keeps that joint in
 * step with them. CreateJoint reads angle_, so an automatic angle has to be worked out by
 * OnConnect before it runs. The setters store an accepted value first; motor and limit changes are
 * then pushed into the live joint, while a new angle calls Rebuild. With no live joint the pushes
 * do nothing, and the stored fields are picked up when CreateJoint next runs.
 */
#include "engine/physics/SliderJoint2D.h"

#include <box2d/box2d.h>
#include <cmath>
#include <utility>
#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
using physics_limits::Accept;
using physics_limits::Between;
using physics_limits::Within;
}  // namespace

ENGINE_REGISTER(SliderJoint2D)

void SliderJoint2D::Reflect(Reflector<SliderJoint2D>& r) {
    r.Field("autoConfigureAngle", &SliderJoint2D::autoConfigureAngle_)
        .Field("angle", &SliderJoint2D::angle_, FieldRange::Within(kMaxAngle))
        .Field("useMotor", &SliderJoint2D::useMotor_)
        .Field("motor", &SliderJoint2D::motor_)
        .Field("useLimits", &SliderJoint2D::useLimits_)
        .Field("limits", &SliderJoint2D::limits_);
}

namespace {
// Within this of a limit the slider counts as resting on it (the solver's own slack).
constexpr float kLimitTolerance = b2_linearSlop;
// The cast is unchecked and relies on b2() holding the joint that CreateJoint made. Null passes
// through as null, so callers test the result.
b2PrismaticJoint* Prismatic(b2Joint* j) {
    return static_cast<b2PrismaticJoint*>(j);
}

// Box2D requires lower <= upper, but the stored limits may come in either order: min 3 and max -1
// give lo -1 and hi 3. The stored pair itself is left as it was set.
void OrderedLimits(const JointTranslationLimits2D& l, float* lo, float* hi) {
    *lo = std::min(l.min, l.max);
    *hi = std::max(l.min, l.max);
}
}  // namespace

void SliderJoint2D::OnConnect(const Build& b) {
    if (!autoConfigureAngle_ || !connectedBody()) return;
    Vec2 to = connectedBody()->position() - b.worldAnchorA;
    // A body sitting on the anchor gives no direction, so the previous angle is kept.
    if (to.magnitude() < b2_linearSlop) return;
    // The axis is kept in the own frame (with its scale and mirror).
    Vec2 local = b.ownMatrix.Inverse().ApplyVector(to);
    // A body straight along the own frame's y axis, local (0, 2), gives 90 degrees.
    angle_ = std::atan2(local.y, local.x) * Mathf::Rad2Deg;
}

b2Joint* SliderJoint2D::CreateJoint(b2World& world, const Build& b) {
    float r = angle_ * Mathf::Deg2Rad;
    // The matrix carries scale and mirroring, so the result needs normalizing again; under a
    // mirrored x, angle 0 becomes (-1, 0).
    Vec2 axis = b.ownMatrix.ApplyVector({std::cos(r), std::sin(r)}).normalized();
    // A zero scale can flatten the direction to nothing, and Box2D needs a unit axis, so world x
    // stands in.
    if (axis == Vec2{}) axis = {1, 0};
    b2PrismaticJointDef def;
    def.bodyA = b.a;
    def.bodyB = b.b;
    def.localAnchorA.Set(b.localAnchorA.x, b.localAnchorA.y);
    def.localAnchorB.Set(b.localAnchorB.x, b.localAnchorB.y);
    // The axis is in world space here. GetLocalVector takes out only the body's rotation, so the
    // effect of scale and mirror stays in.
    def.localAxisA = b.a->GetLocalVector(b2Vec2(axis.x, axis.y));
    def.referenceAngle = b.referenceAngle;
    def.collideConnected = b.collide;
    if (limits_.min > limits_.max)
        WarnOnce(DebugName() + ": limits min " + std::to_string(limits_.min) + " is above max " +
                 std::to_string(limits_.max) + "; they are used swapped");
    OrderedLimits(limits_, &def.lowerTranslation, &def.upperTranslation);
    def.enableLimit = useLimits_;
    def.motorSpeed = motor_.motorSpeed;
    def.maxMotorForce = motor_.maxMotorTorque;
    def.enableMotor = useMotor_;
    return world.CreateJoint(&def);
}

void SliderJoint2D::ApplyLimits() {
    auto* j = Prismatic(b2());
    if (!j) return;
    float lo, hi;
    OrderedLimits(limits_, &lo, &hi);
    j->SetLimits(lo, hi);
    j->EnableLimit(useLimits_);
}

void SliderJoint2D::ApplyMotor() {
    auto* j = Prismatic(b2());
    if (!j) return;
    j->SetMotorSpeed(motor_.motorSpeed);
    j->SetMaxMotorForce(motor_.maxMotorTorque);
    j->EnableMotor(useMotor_);
}

// Only the flag changes; the current angle and joint stay as they are until OnConnect next reads
// it.
void SliderJoint2D::SetAutoConfigureAngle(bool on) {
    autoConfigureAngle_ = on;
}

void SliderJoint2D::SetAngle(float degrees) {
    if (!Accept(*this, "angle", degrees, Within(degrees, kMaxAngle), "within 1e6")) return;
    // Cleared before the equality test, so setting the angle it already has still pins it against
    // the next connection.
    autoConfigureAngle_ = false;
    if (degrees == angle_) return;
    angle_ = degrees;
    // Box2D takes the axis only from the joint definition, so a live joint cannot be turned and
    // must be made anew.
    Rebuild();
}

void SliderJoint2D::SetUseMotor(bool on) {
    if (on == useMotor_) return;
    useMotor_ = on;
    ApplyMotor();
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor) {
    // Speed and force are accepted or refused as a pair, so one bad number leaves the whole
    // previous motor in place.
    if (motor == motor_ ||
        !Accept(*this, "motor", Vec2(motor.motorSpeed, motor.maxMotorTorque),
                Within(motor.motorSpeed, kMaxSpeed) && Between(motor.maxMotorTorque, 0, kMaxForce),
                "a speed within 1e5 and a largest torque from 0 to 1e12"))
        return;
    motor_ = motor;
    ApplyMotor();
}

void SliderJoint2D::SetUseLimits(bool on) {
    if (on == useLimits_) return;
    useLimits_ = on;
    ApplyLimits();
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits) {
    if (limits == limits_ ||
        !Accept(*this, "limits", Vec2(limits.min, limits.max),
                Within(limits.min, kMaxCoordinate) && Within(limits.max, kMaxCoordinate),
                "within 1e5"))
        return;
    limits_ = limits;
    ApplyLimits();
}

float SliderJoint2D::jointTranslation() const {
    auto* j = Prismatic(b2());
    return j ? j->GetJointTranslation() : 0.0f;
}

float SliderJoint2D::jointSpeed() const {
    auto* j = Prismatic(b2());
    return j ? j->GetJointSpeed() : 0.0f;
}

JointLimitState2D SliderJoint2D::limitState() const {
    if (!useLimits_) return JointLimitState2D::Inactive;
    float lo, hi;
    OrderedLimits(limits_, &lo, &hi);
    // Tested first because the tolerance bands of such close limits would overlap and always
    // report the lower one.
    if (hi - lo < 2 * b2_linearSlop) return JointLimitState2D::EqualLimits;
    float t = jointTranslation();
    // With limits -1 to 3 and a slop of 0.005, a translation of -0.996 counts as the lower limit
    // and -0.9 as neither.
    if (t <= lo + kLimitTolerance) return JointLimitState2D::LowerLimit;
    if (t >= hi - kLimitTolerance) return JointLimitState2D::UpperLimit;
    return JointLimitState2D::Inactive;
}

float SliderJoint2D::GetMotorForce(float timeStep) const {
    auto* j = Prismatic(b2());
    // Box2D wants the inverse step, so 0.02 s is passed as 50. A zero or negative step gives 0
    // instead of a division.
    return j && timeStep > 0 ? j->GetMotorForce(1.0f / timeStep) : 0.0f;
}

}  // namespace engine
