/*
 * Relays each trigger entry to the target object by message name.
 */
#include "game/joints/TriggerForwarder2D.h"

#include "engine/data/FieldTraits.h"
#include "engine/physics/Physics2D.h"

namespace game {

ENGINE_REGISTER(TriggerForwarder2D)

void TriggerForwarder2D::Reflect(engine::Reflector<TriggerForwarder2D>& r) {
    r.Field("target", &TriggerForwarder2D::target);
}

void TriggerForwarder2D::OnTriggerEnter2D(engine::Collider2D* other) {
    engine::GameObject* to = target.get();
    // Forwarding to the own object would bring the message straight back here, over and over.
    if (!to || to == gameObject()) return;
    engine::Physics2D::SendTriggerMessage(to, "OnTriggerEnter2D", other);
}

}  // namespace game
