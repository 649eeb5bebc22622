// A hinge: the two bodies share a point (the anchors) and turn freely about it, optionally
// within angle limits and driven by a motor. The joint angle is the connected body's
// rotation relative to the body, minus the reference angle captured on connection; limits
// and the motor work on that angle (a positive motor speed raises it).
#pragma once
#include "engine/physics/Joint2D.h"
#include "engine/physics/JointLimits2D.h"
#include "engine/physics/JointMotor2D.h"

namespace engine {

class HingeJoint2D final : public Joint2D {
    ENGINE_CLASS(HingeJoint2D, Joint2D)
public:
    static void Reflect(Reflector<HingeJoint2D>& r);

    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    const JointMotor2D& motor() const { return motor_; }
    void SetMotor(const JointMotor2D& motor);  // does not switch the motor on
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    // Degrees of the joint angle. A minimum above the maximum is swapped, with a warning.
    const JointAngleLimits2D& limits() const { return limits_; }
    void SetLimits(const JointAngleLimits2D& limits);

    float referenceAngle() const { return referenceAngle_; }  // degrees
    float jointAngle() const;                                 // degrees, counting whole turns
    float jointSpeed() const;                                 // degrees per second
    JointLimitState2D limitState() const;
    // The torque the motor applied in the last step, for that time step (N·m).
    float GetMotorTorque(float timeStep) const;

protected:
    b2Joint* CreateJoint(b2World& world, const Build& build) override;

private:
    void Box2DLimits(float* lower, float* upper) const;
    void ApplyLimits();
    void ApplyMotor();

    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
};

}  // namespace engine
