/*
 * Relays the three collision callbacks through Forward, which sends each one to the target under
 * the same message name and with the collision unchanged. It keeps no state between contacts, so
 * the target can be changed at any time.
 */
#include "game/joints/CollisionForwarder2D.h"

#include "engine/data/FieldTraits.h"
#include "engine/physics/Physics2D.h"

namespace game {

ENGINE_REGISTER(CollisionForwarder2D)

void CollisionForwarder2D::Reflect(engine::Reflector<CollisionForwarder2D>& r) {
    r.Field("target", &CollisionForwarder2D::target);
}

void CollisionForwarder2D::Forward(const char* message, const engine::Collision2D& collision) {
    // A target that is this object would hear every contact twice.
    engine::GameObject* to = target.get();
    // An unset or vanished target simply drops the contact.
    if (!to || to == gameObject()) return;
    engine::Physics2D::SendCollisionMessage(to, message, collision);
}

void CollisionForwarder2D::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Forward("OnCollisionEnter2D", collision);
}
void CollisionForwarder2D::OnCollisionStay2D(const engine::Collision2D& collision) {
    Forward("OnCollisionStay2D", collision);
}
void CollisionForwarder2D::OnCollisionExit2D(const engine::Collision2D& collision) {
    Forward("OnCollisionExit2D", collision);
}

}  // namespace game
