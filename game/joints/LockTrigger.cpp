/*
 * Turns the first body that qualifies kinematic and then raises a designer event. While the locked
 * flag is set, later entries return at once.
 */
#include "game/joints/LockTrigger.h"

#include <algorithm>
#include "engine/data/FieldTraits.h"
#include "engine/physics/Collider2D.h"

namespace game {

ENGINE_REGISTER(LockTrigger)

void LockTrigger::Reflect(engine::Reflector<LockTrigger>& r) {
    r.Field("ignoredRigidbodies", &LockTrigger::ignoredRigidbodies)
        .Field("onLock", &LockTrigger::onLock);
}

void LockTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
    if (locked || !other) return;
    // Scenery has no body to freeze.
    engine::Rigidbody2D* body = other->attachedRigidbody();
    if (!body) return;
    bool ignored = std::any_of(ignoredRigidbodies.begin(), ignoredRigidbodies.end(),
                               [body](const auto& b) { return b.get() == body; });
    if (ignored) return;
    // Set before the event, so a handler that brings about another entry finds the trigger already
    // locked.
    locked = true;
    body->SetKinematic(true);
    onLock.Invoke();
}

}  // namespace game
