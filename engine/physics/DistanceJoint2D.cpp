/*
 * Builds a Box2D distance joint from the distance and the rod or rope setting. OnConnect can
 * measure the distance from the anchors, CreateJoint turns it into length bounds, and the setters
 * push later changes into a live joint through ApplyLengths.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include "engine/data/FieldTraits.h"
#include "engine/physics/DistanceLengths.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {
namespace {
using physics_limits::Accept;
using physics_limits::Between;
using physics_limits::Within;
}  // namespace

ENGINE_REGISTER(DistanceJoint2D)

void DistanceJoint2D::Reflect(Reflector<DistanceJoint2D>& r) {
    r.Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance_)
        .Field("distance", &DistanceJoint2D::distance_, FieldRange::Between(0, kMaxCoordinate))
        .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly_);
}

namespace {
// The cast holds because CreateJoint makes no other kind of joint.
b2DistanceJoint* Distance(b2Joint* j) {
    return static_cast<b2DistanceJoint*>(j);
}
}  // namespace

void DistanceJoint2D::OnConnect(const Build& b) {
    if (autoConfigureDistance_) distance_ = (b.worldAnchorB - b.worldAnchorA).magnitude();
}

b2Joint* DistanceJoint2D::CreateJoint(b2World& world, const Build& b) {
    b2DistanceJointDef def;
    def.bodyA = b.a;
    def.bodyB = b.b;
    def.localAnchorA.Set(b.localAnchorA.x, b.localAnchorA.y);
    def.localAnchorB.Set(b.localAnchorB.x, b.localAnchorB.y);
    def.collideConnected = b.collide;
    // With a distance of 3, a rod gets bounds 3 and 3, a rope 0.005 and 3.
    def.length = std::max(distance_, b2_linearSlop);
    def.maxLength = def.length;
    // A rope may come closer; a rod may not.
    def.minLength = maxDistanceOnly_ ? b2_linearSlop : def.length;
    return world.CreateJoint(&def);
}

// Without a live joint nothing happens; CreateJoint reads the fields later.
void DistanceJoint2D::ApplyLengths() {
    auto* j = Distance(b2());
    if (!j) return;
    float length = std::max(distance_, b2_linearSlop);
    SetDistanceLengths(j, length, maxDistanceOnly_ ? b2_linearSlop : length, length);
}

// Takes effect at the next OnConnect; the current length stays.
void DistanceJoint2D::SetAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
}

void DistanceJoint2D::SetDistance(float distance) {
    if (!Accept(*this, "distance", distance, Between(distance, 0, kMaxCoordinate),
                "between 0 and 1e5"))
        return;
    // Cleared before the equality test, so setting the same number still keeps the next connection
    // from measuring over it.
    autoConfigureDistance_ = false;
    if (distance == distance_) return;
    distance_ = distance;
    ApplyLengths();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
    if (on == maxDistanceOnly_) return;
    maxDistanceOnly_ = on;
    ApplyLengths();
}

}  // namespace engine
