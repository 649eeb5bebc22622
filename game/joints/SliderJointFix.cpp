#include "game/joints/SliderJointFix.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

ENGINE_REGISTER(SliderJointFix)

void SliderJointFix::Reflect(engine::Reflector<SliderJointFix>&) {}

void SliderJointFix::Start() {
    joints.clear();
    for (engine::SliderJoint2D* j : GetComponents<engine::SliderJoint2D>()) joints.emplace_back(j);
    float angle = engine::Mathf::Repeat(transform()->rotation(), 360);
    for (auto& j : joints) j->SetAngle(angle);
    transform()->SetRotation(0);
    // The joints captured their reference angle with the object turned: the upright pose is
    // their rest pose now, or they would turn the connected bodies by the same angle.
    engine::Rigidbody2D::SyncTransforms();
    for (auto& j : joints) j->Reconnect();
}

}  // namespace game
