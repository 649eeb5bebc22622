#include "game/joints/FixHingeLimitsOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

ENGINE_REGISTER(FixHingeLimitsOnEnable)

void FixHingeLimitsOnEnable::Reflect(engine::Reflector<FixHingeLimitsOnEnable>&) {}

void FixHingeLimitsOnEnable::OnEnable() {
    auto* hinge = GetComponent<engine::HingeJoint2D>();
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (!hinge || !body || !hinge->useLimits()) return;
    engine::Rigidbody2D* connected = hinge->connectedBody();
    if (!connected) return;

    float r = connected->rotation();
    // Connected at equal rotations, the hinge's zero angle is the pose in which both bodies
    // turn alike.
    connected->SetRotation(body->rotation());
    hinge->Reconnect();
    const engine::JointAngleLimits2D& limits = hinge->limits();
    // Limits are in the joint's frame, which runs against the world under a mirror.
    float mid = body->rotation() + (limits.min + limits.max) / 2 * hinge->mirrorSign();
    connected->SetRotation(mid + engine::Mathf::DeltaAngle(0, r - mid));
}

}  // namespace game
