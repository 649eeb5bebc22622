/*
 * Drives a Box2D revolute joint from settings held in degrees. CreateJoint copies the fields into
 * the definition; later each setter stores its value and pushes it into the live joint, which
 * avoids a rebuild. With no live joint the fields simply wait for the next CreateJoint. Angles and
 * speeds pass through the base class's conversions, which flip the sign under a mirror, and
 * readings come back the same way.
 */
#include "engine/physics/HingeJoint2D.h"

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

ENGINE_REGISTER(HingeJoint2D)

void HingeJoint2D::Reflect(Reflector<HingeJoint2D>& r) {
    r.Field("useMotor", &HingeJoint2D::useMotor_)
        .Field("motor", &HingeJoint2D::motor_)
        .Field("useLimits", &HingeJoint2D::useLimits_)
        .Field("limits", &HingeJoint2D::limits_);
}

namespace {
// Within this of a limit the hinge counts as resting on it: the solver holds a joint at its
// limit only to a fraction of a degree.
constexpr float kLimitToleranceDegrees = 0.5f;
b2RevoluteJoint* Revolute(b2Joint* j) {
    return static_cast<b2RevoluteJoint*>(j);
}
}  // namespace

b2Joint* HingeJoint2D::CreateJoint(b2World& world, const Build& b) {
    b2RevoluteJointDef def;
    def.bodyA = b.a;
    def.bodyB = b.b;
    def.localAnchorA.Set(b.localAnchorA.x, b.localAnchorA.y);
    def.localAnchorB.Set(b.localAnchorB.x, b.localAnchorB.y);
    def.referenceAngle = b.referenceAngle;
    def.collideConnected = b.collide;
    Box2DLimits(&def.lowerAngle, &def.upperAngle);
    def.enableLimit = useLimits_;
    def.motorSpeed = ToBox2DAngle(motor_.motorSpeed);
    def.maxMotorTorque = motor_.maxMotorTorque;
    def.enableMotor = useMotor_;
    return world.CreateJoint(&def);
}

// Gives Box2D ordered radians, since it requires lower <= upper. The first swap repairs the user's
// order, the final min and max the order a mirror reverses: 0 to 90 degrees becomes 0 and -pi/2
// there, so lower is -pi/2 and upper 0. The stored limits_ stay as they were set.
void HingeJoint2D::Box2DLimits(float* lower, float* upper) const {
    float lo = limits_.min, hi = limits_.max;
    if (lo > hi) {
        WarnOnce(DebugName() + ": limits min " + std::to_string(lo) + " is above max " +
                 std::to_string(hi) + "; they are used swapped");
        std::swap(lo, hi);
    }
    // Under a mirror the joint angle runs the other way round in the world.
    float a = ToBox2DAngle(lo), b = ToBox2DAngle(hi);
    *lower = std::min(a, b);
    *upper = std::max(a, b);
}

void HingeJoint2D::ApplyLimits() {
    auto* j = Revolute(b2());
    if (!j) return;
    float lo, hi;
    Box2DLimits(&lo, &hi);
    j->SetLimits(lo, hi);
    j->EnableLimit(useLimits_);
}

void HingeJoint2D::ApplyMotor() {
    auto* j = Revolute(b2());
    if (!j) return;
    j->SetMotorSpeed(ToBox2DAngle(motor_.motorSpeed));
    j->SetMaxMotorTorque(motor_.maxMotorTorque);
    j->EnableMotor(useMotor_);
}

void HingeJoint2D::SetUseMotor(bool on) {
    if (on == useMotor_) return;
    useMotor_ = on;
    ApplyMotor();
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor) {
    // An equal value returns before the range check, and a refused one leaves both the field and
    // the live joint untouched.
    if (motor == motor_ ||
        !Accept(*this, "motor", Vec2(motor.motorSpeed, motor.maxMotorTorque),
                Within(motor.motorSpeed, kMaxSpeed) && Between(motor.maxMotorTorque, 0, kMaxForce),
                "a speed within 1e5 and a largest torque from 0 to 1e12"))
        return;
    motor_ = motor;
    ApplyMotor();
}

void HingeJoint2D::SetUseLimits(bool on) {
    if (on == useLimits_) return;
    useLimits_ = on;
    ApplyLimits();
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits) {
    if (limits == limits_ || !Accept(*this, "limits", Vec2(limits.min, limits.max),
                                     Within(limits.min, kMaxAngle) && Within(limits.max, kMaxAngle),
                                     "within 1e6 degrees"))
        return;
    limits_ = limits;
    ApplyLimits();
}

float HingeJoint2D::jointAngle() const {
    if (auto* j = Revolute(b2())) return FromBox2DAngle(j->GetJointAngle());
    Rigidbody2D* own = attachedRigidbody();
    if (!own) return 0;
    // Without a live joint the angle comes from the bodies' rotations, with the world counting as
    // 0. Own 10, connected 55 and reference 15 give 30 degrees, or -60 if mirrored.
    Rigidbody2D* other = connectedBody();
    return mirrorSign() * ((other ? other->rotation() : 0.0f) - own->rotation()) - referenceAngle_;
}

float HingeJoint2D::jointSpeed() const {
    if (auto* j = Revolute(b2())) return FromBox2DAngle(j->GetJointSpeed());
    return 0;
}

JointLimitState2D HingeJoint2D::limitState() const {
    if (!useLimits_) return JointLimitState2D::Inactive;
    float lo = std::min(limits_.min, limits_.max), hi = std::max(limits_.min, limits_.max);
    // Box2D holds limits closer together than this as one.
    if (hi - lo < 2 * b2_angularSlop * Mathf::Rad2Deg) return JointLimitState2D::EqualLimits;
    // Limits that reach this point lie at least about 4 degrees apart (b2_angularSlop is 2
    // degrees), so the two half-degree tolerance zones cannot overlap. With limits 0 and 90, an
    // angle of 0.3 reads LowerLimit and 89.6 UpperLimit.
    float angle = jointAngle();
    if (angle <= lo + kLimitToleranceDegrees) return JointLimitState2D::LowerLimit;
    if (angle >= hi - kLimitToleranceDegrees) return JointLimitState2D::UpperLimit;
    return JointLimitState2D::Inactive;
}

float HingeJoint2D::GetMotorTorque(float timeStep) const {
    auto* j = Revolute(b2());
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps. Box2D wants the inverse step, 50 for 0.02 s.
    if (!j || !(timeStep > 0)) return 0;
    return mirrorSign() * j->GetMotorTorque(1.0f / timeStep);
}

}  // namespace engine
