// A spring between the two anchors: it pulls them toward `distance` apart with the given
// frequency (oscillations per second) and damping ratio (1: no overshoot). Frequency 0 makes
// it a rigid rod. With autoConfigureDistance the distance is taken on connection.
// A rest distance below 0.005 (the physics engine's smallest length) acts as 0.005.
#pragma once
#include "engine/physics/Joint2D.h"

namespace engine {

class SpringJoint2D final : public Joint2D {
    ENGINE_CLASS(SpringJoint2D, Joint2D)
public:
    static void Reflect(Reflector<SpringJoint2D>& r);

    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on);
    float distance() const { return distance_; }
    void SetDistance(float distance);  // switches the automatic distance off
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);

    void BodyMassChanged() override { ApplySpring(); }

protected:
    b2Joint* CreateJoint(b2World& world, const Build& build) override;
    void OnConnect(const Build& build) override;
    bool AutoAnchorAtAnchor() const override { return false; }

private:
    void ApplySpring();

    bool autoConfigureDistance_ = true;
    float distance_ = 1;
    float dampingRatio_ = 0;
    float frequency_ = 1;
};

}  // namespace engine
