#include "game/props/TriggerEvent.h"

#include "engine/data/FieldTraits.h"
#include "engine/physics/Collider2D.h"

namespace game {

ENGINE_REGISTER(TriggerEvent)

void TriggerEvent::Reflect(engine::Reflector<TriggerEvent>& r) {
    r.Field("body", &TriggerEvent::body).Field("onEnter", &TriggerEvent::onEnter);
}

void TriggerEvent::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!isActiveAndEnabled() || !other) return;
    engine::Rigidbody2D* entering = other->attachedRigidbody();
    // Scenery (colliders without a body) never moves in; a named body is the only one.
    if (!entering) return;
    if (body.wasSet() && entering != body.get()) return;
    onEnter.Invoke();
}

}  // namespace game
