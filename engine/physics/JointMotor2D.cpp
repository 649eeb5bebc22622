#include "engine/physics/JointMotor2D.h"

#include "engine/data/FieldTraits.h"
#include "engine/physics/JointLimits2D.h"

namespace engine {

void JointMotor2D::Reflect(Reflector<JointMotor2D>& r) {
    r.Field("motorSpeed", &JointMotor2D::motorSpeed)
        .Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

void JointAngleLimits2D::Reflect(Reflector<JointAngleLimits2D>& r) {
    r.Field("min", &JointAngleLimits2D::min).Field("max", &JointAngleLimits2D::max);
}

void JointTranslationLimits2D::Reflect(Reflector<JointTranslationLimits2D>& r) {
    r.Field("min", &JointTranslationLimits2D::min).Field("max", &JointTranslationLimits2D::max);
}

}  // namespace engine
