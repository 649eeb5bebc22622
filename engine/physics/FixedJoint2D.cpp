#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>
#include "engine/data/FieldTraits.h"

namespace engine {

ENGINE_REGISTER(FixedJoint2D)

void FixedJoint2D::Reflect(Reflector<FixedJoint2D>& r) {
    r.Field("dampingRatio", &FixedJoint2D::dampingRatio_)
        .Field("frequency", &FixedJoint2D::frequency_);
}

b2Joint* FixedJoint2D::CreateJoint(b2World& world, const Build& b) {
    b2WeldJointDef def;
    def.bodyA = b.a;
    def.bodyB = b.b;
    def.localAnchorA.Set(b.localAnchorA.x, b.localAnchorA.y);
    def.localAnchorB.Set(b.localAnchorB.x, b.localAnchorB.y);
    def.referenceAngle = b.referenceAngle;
    def.collideConnected = b.collide;
    if (frequency_ > 0)
        b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, b.a, b.b);
    return world.CreateJoint(&def);
}

void FixedJoint2D::ApplySpring() {
    auto* j = static_cast<b2WeldJoint*>(b2());
    if (!j) return;
    float k = 0, d = 0;
    if (frequency_ > 0)
        b2AngularStiffness(k, d, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(k);
    j->SetDamping(d);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

void FixedJoint2D::SetDampingRatio(float ratio) {
    if (ratio == dampingRatio_) return;
    dampingRatio_ = ratio;
    ApplySpring();
}

void FixedJoint2D::SetFrequency(float hertz) {
    if (hertz == frequency_) return;
    frequency_ = hertz;
    ApplySpring();
}

}  // namespace engine
