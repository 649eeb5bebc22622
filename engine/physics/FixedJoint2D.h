// Welds the two bodies together at the anchors, holding the relative rotation captured on
// connection. Frequency 0 holds it rigidly; above 0 the rotation gives like a spring with
// the damping ratio.
#pragma once
#include "engine/physics/Joint2D.h"

namespace engine {

class FixedJoint2D final : public Joint2D {
    ENGINE_CLASS(FixedJoint2D, Joint2D)
public:
    static void Reflect(Reflector<FixedJoint2D>& r);

    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    float referenceAngle() const { return referenceAngle_; }

    void BodyMassChanged() override { ApplySpring(); }

protected:
    b2Joint* CreateJoint(b2World& world, const Build& build) override;

private:
    void ApplySpring();

    float dampingRatio_ = 0;
    float frequency_ = 0;
};

}  // namespace engine
