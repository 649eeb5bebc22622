/*
 * Welds two bodies together, rigidly at frequency 0 and with an angular spring above it.
 * CreateJoint and ApplySpring derive the stiffness the same way, so a changed setting acts alike
 * on a new and a live joint.
 */
#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>
#include "engine/data/FieldTraits.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {
namespace {
using physics_limits::Accept;
using physics_limits::Between;
using physics_limits::Within;
}  // namespace

ENGINE_REGISTER(FixedJoint2D)

void FixedJoint2D::Reflect(Reflector<FixedJoint2D>& r) {
    r.Field("dampingRatio", &FixedJoint2D::dampingRatio_, FieldRange::Between(0, kMaxDampingRatio))
        .Field("frequency", &FixedJoint2D::frequency_, FieldRange::Between(0, kMaxFrequency));
}

b2Joint* FixedJoint2D::CreateJoint(b2World& world, const Build& b) {
    b2WeldJointDef def;
    def.bodyA = b.a;
    def.bodyB = b.b;
    def.localAnchorA.Set(b.localAnchorA.x, b.localAnchorA.y);
    def.localAnchorB.Set(b.localAnchorB.x, b.localAnchorB.y);
    def.referenceAngle = b.referenceAngle;
    def.collideConnected = b.collide;
    // Stiffness depends on both bodies' inertia: at 2 Hz, ratio 0.5 and a combined inertia of 1,
    // it is about 158 and the damping about 12.6. At 0 the definition keeps its zeros, which Box2D
    // treats as rigid.
    if (frequency_ > 0)
        b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, b.a, b.b);
    return world.CreateJoint(&def);
}

void FixedJoint2D::ApplySpring() {
    auto* j = static_cast<b2WeldJoint*>(b2());
    if (!j) return;
    // Starting from zero makes the weld rigid again when the frequency returns to 0.
    float k = 0, d = 0;
    if (frequency_ > 0)
        b2AngularStiffness(k, d, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(k);
    j->SetDamping(d);
    // Sleeping bodies aren't solved, so the change would not show until something woke them.
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void FixedJoint2D::SetDampingRatio(float ratio) {
    if (ratio == dampingRatio_ ||
        !Accept(*this, "dampingRatio", ratio, Between(ratio, 0, kMaxDampingRatio),
                "between 0 and 1000"))
        return;
    dampingRatio_ = ratio;
    ApplySpring();
}

void FixedJoint2D::SetFrequency(float hertz) {
    if (hertz == frequency_ ||
        !Accept(*this, "frequency", hertz, Between(hertz, 0, kMaxFrequency), "between 0 and 1000"))
        return;
    frequency_ = hertz;
    ApplySpring();
}

}  // namespace engine
