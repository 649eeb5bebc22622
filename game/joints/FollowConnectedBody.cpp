/*
 * Places the object anew on the joint's connected anchor at Start and in every Update, reading the
 * joint each time, so a changed anchor or connected body is picked up by the next Update.
 */
#include "game/joints/FollowConnectedBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

ENGINE_REGISTER(FollowConnectedBody)

void FollowConnectedBody::Reflect(engine::Reflector<FollowConnectedBody>& r) {
    r.Field("target", &FollowConnectedBody::target);
}

void FollowConnectedBody::Start() {
    Follow();
}
void FollowConnectedBody::Update() {
    Follow();
}

void FollowConnectedBody::Follow() {
    engine::Joint2D* joint = target.get();
    if (!joint) return;
    engine::Vec3 anchor(joint->connectedAnchor());
    engine::Rigidbody2D* connected = joint->connectedBody();
    if (!connected) {
        // The anchor has only x and y, so the object's own depth is kept.
        transform()->SetPosition({anchor.x, anchor.y, transform()->position().z});
        return;
    }
    engine::Transform* carrier = connected->transform();
    // The anchor is local to the connected body here, so it must pass through that body's
    // transform.
    engine::Vec3 p = carrier->TransformPoint(anchor);
    transform()->SetPosition(p);
    transform()->SetRotation(carrier->rotation());
}

}  // namespace game
