// Keeps the two anchors `distance` apart, like a rigid rod; with maxDistanceOnly like a rope
// (never farther apart, but free to come closer). With autoConfigureDistance the distance
// is taken on connection. Distances below 0.005 act as 0.005.
#pragma once
#include "engine/physics/Joint2D.h"

namespace engine {

class DistanceJoint2D final : public Joint2D {
    ENGINE_CLASS(DistanceJoint2D, Joint2D)
public:
    static void Reflect(Reflector<DistanceJoint2D>& r);

    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on);
    float distance() const { return distance_; }
    void SetDistance(float distance);  // switches the automatic distance off
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool on);

protected:
    b2Joint* CreateJoint(b2World& world, const Build& build) override;
    void OnConnect(const Build& build) override;
    bool AutoAnchorAtAnchor() const override { return false; }

private:
    void ApplyLengths();

    bool autoConfigureDistance_ = true;
    float distance_ = 1;
    bool maxDistanceOnly_ = false;
};

}  // namespace engine
