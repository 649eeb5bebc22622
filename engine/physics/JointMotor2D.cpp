/*
 * Tells reflection the fields of the hinge motor and of both limit structs, with the range each
 * value has to keep.
 */
#include "engine/physics/JointMotor2D.h"

#include "engine/data/FieldTraits.h"
#include "engine/physics/JointLimits2D.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

void JointMotor2D::Reflect(Reflector<JointMotor2D>& r) {
    r.Field("motorSpeed", &JointMotor2D::motorSpeed, FieldRange::Within(kMaxSpeed))
        .Field("maxMotorTorque", &JointMotor2D::maxMotorTorque, FieldRange::AtLeast(0));
}

// Each bound is ranged on its own; a min above max passes here and is put in order when
// HingeJoint2D::Box2DLimits reads it.
void JointAngleLimits2D::Reflect(Reflector<JointAngleLimits2D>& r) {
    r.Field("min", &JointAngleLimits2D::min, FieldRange::Within(kMaxAngle))
        .Field("max", &JointAngleLimits2D::max, FieldRange::Within(kMaxAngle));
}

void JointTranslationLimits2D::Reflect(Reflector<JointTranslationLimits2D>& r) {
    r.Field("min", &JointTranslationLimits2D::min, FieldRange::Within(kMaxCoordinate))
        .Field("max", &JointTranslationLimits2D::max, FieldRange::Within(kMaxCoordinate));
}

}  // namespace engine
