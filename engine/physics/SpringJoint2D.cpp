/*
 * Ties two anchors together with a Box2D distance joint that is a damped spring while frequency_
 * is above 0 and a rigid rod at 0. CreateJoint makes that choice for a new joint and ApplySpring
 * repeats it on a live one, so a change to one branch belongs in both. The setters store an
 * accepted value and call ApplySpring, which alters the joint in place. A change of body mass runs
 * it too, because the stiffness depends on the masses.
 */
#include "engine/physics/SpringJoint2D.h"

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

ENGINE_REGISTER(SpringJoint2D)

void SpringJoint2D::Reflect(Reflector<SpringJoint2D>& r) {
    r.Field("autoConfigureDistance", &SpringJoint2D::autoConfigureDistance_)
        .Field("distance", &SpringJoint2D::distance_, FieldRange::Between(0, kMaxCoordinate))
        .Field("dampingRatio", &SpringJoint2D::dampingRatio_,
               FieldRange::Between(0, kMaxDampingRatio))
        .Field("frequency", &SpringJoint2D::frequency_, FieldRange::Between(0, kMaxFrequency));
}

namespace {
b2DistanceJoint* Distance(b2Joint* j) {
    return static_cast<b2DistanceJoint*>(j);
}

// Box2D's distance joint cannot be shorter than its slop; a spring of rest distance 0 (a
// grab) pulls to that instead.
float RestLength(float distance) {
    return std::max(distance, b2_linearSlop);
}
}  // namespace

void SpringJoint2D::OnConnect(const Build& b) {
    // Overwrites the stored distance: anchors at (0, 0) and (3, 4) give 5.
    if (autoConfigureDistance_) distance_ = (b.worldAnchorB - b.worldAnchorA).magnitude();
}

b2Joint* SpringJoint2D::CreateJoint(b2World& world, const Build& b) {
    b2DistanceJointDef def;
    def.bodyA = b.a;
    def.bodyB = b.b;
    def.localAnchorA.Set(b.localAnchorA.x, b.localAnchorA.y);
    def.localAnchorB.Set(b.localAnchorB.x, b.localAnchorB.y);
    def.collideConnected = b.collide;
    def.length = RestLength(distance_);
    if (frequency_ > 0) {
        def.minLength = b2_linearSlop;
        def.maxLength = kFreeMaxLength;
        // Converts frequency and damping ratio to Box2D's units using the bodies' masses. A body
        // of mass 1 on a static one at 1 Hz gets a stiffness of (2 * pi)^2, about 39.5.
        b2LinearStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, b.a, b.b);
    } else {
        // Equal bounds leave no room to stretch; the definition's stiffness and damping keep their
        // default of 0.
        def.minLength = def.maxLength = def.length;
    }
    return world.CreateJoint(&def);
}

void SpringJoint2D::ApplySpring() {
    auto* j = Distance(b2());
    if (!j) return;
    float length = RestLength(distance_);
    // These stay 0 for a rod, so going from spring to rod also wipes the old stiffness and damping
    // from the joint.
    float k = 0, d = 0;
    if (frequency_ > 0) {
        // A spring: free between the bounds, pulled toward its rest length.
        SetDistanceLengths(j, length, b2_linearSlop, kFreeMaxLength);
        b2LinearStiffness(k, d, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    } else {
        // No frequency: a rigid rod of the rest length.
        SetDistanceLengths(j, length, length, length);
    }
    j->SetStiffness(k);
    j->SetDamping(d);
}

void SpringJoint2D::SetAutoConfigureDistance(bool on) {
    // Read only by OnConnect, so switching it on does not measure the distance now.
    autoConfigureDistance_ = on;
}

void SpringJoint2D::SetDistance(float distance) {
    if (!Accept(*this, "distance", distance, Between(distance, 0, kMaxCoordinate),
                "between 0 and 1e5"))
        return;
    // Cleared even when the distance is unchanged, so the next connection does not replace a value
    // that was set explicitly.
    autoConfigureDistance_ = false;
    if (distance == distance_) return;
    distance_ = distance;
    ApplySpring();
}

void SpringJoint2D::SetFrequency(float hertz) {
    if (hertz == frequency_ ||
        !Accept(*this, "frequency", hertz, Between(hertz, 0, kMaxFrequency), "between 0 and 1000"))
        return;
    // Crossing 0 in either direction turns the live joint from rod to spring or back, without a
    // rebuild.
    frequency_ = hertz;
    ApplySpring();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
    if (ratio == dampingRatio_ ||
        !Accept(*this, "dampingRatio", ratio, Between(ratio, 0, kMaxDampingRatio),
                "between 0 and 1000"))
        return;
    // At frequency 0 the ratio is only stored; it takes effect once the joint is a spring.
    dampingRatio_ = ratio;
    ApplySpring();
}

}  // namespace engine
