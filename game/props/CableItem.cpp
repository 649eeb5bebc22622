/*
 * Caches the link's body and hinge on Awake, then refreshes the contact flag each physics step; a
 * link without a body counts as touching nothing.
 */
#include "game/props/CableItem.h"

#include <span>

namespace game {

ENGINE_REGISTER(CableItem)

void CableItem::Reflect(engine::Reflector<CableItem>& r) {}

void CableItem::Awake() {
    rb2d = GetComponent<engine::Rigidbody2D>();
    joint = GetComponent<engine::HingeJoint2D>();
}

void CableItem::FixedUpdate() {
    engine::Rigidbody2D* body = rb2d.get();
    isColliding = body && body->GetContacts(std::span(contacts)) > 0;
}

}  // namespace game
