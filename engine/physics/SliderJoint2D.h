// A slider: the connected body moves along one axis relative to the body and keeps its
// relative rotation. The axis is `angle` degrees in the body's own frame (so it turns with
// the body); with autoConfigureAngle it is set on connection to point from the anchor to
// the connected body. The translation is how far the connected anchor lies ahead of the
// anchor along the axis; limits and the motor work on it (a positive motor speed raises it).
#pragma once
#include "engine/physics/Joint2D.h"
#include "engine/physics/JointLimits2D.h"
#include "engine/physics/JointMotor2D.h"

namespace engine {

class SliderJoint2D final : public Joint2D {
    ENGINE_CLASS(SliderJoint2D, Joint2D)
public:
    static void Reflect(Reflector<SliderJoint2D>& r);

    bool autoConfigureAngle() const { return autoConfigureAngle_; }
    void SetAutoConfigureAngle(bool on);
    float angle() const { return angle_; }
    void SetAngle(float degrees);  // switches the automatic angle off
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    // motorSpeed in world units per second, maxMotorTorque is the largest force (N).
    const JointMotor2D& motor() const { return motor_; }
    void SetMotor(const JointMotor2D& motor);  // does not switch the motor on
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    const JointTranslationLimits2D& limits() const { return limits_; }
    void SetLimits(const JointTranslationLimits2D& limits);

    float referenceAngle() const { return referenceAngle_; }
    float jointTranslation() const;  // world units
    float jointSpeed() const;        // world units per second
    JointLimitState2D limitState() const;
    float GetMotorForce(float timeStep) const;

protected:
    b2Joint* CreateJoint(b2World& world, const Build& build) override;
    void OnConnect(const Build& build) override;

private:
    void ApplyLimits();
    void ApplyMotor();

    bool autoConfigureAngle_ = true;
    float angle_ = 0;
    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointTranslationLimits2D limits_;
};

}  // namespace engine
