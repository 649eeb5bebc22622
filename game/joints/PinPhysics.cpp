/*
 * Samples the velocity of the touch body while the grab's joint holds this body, and gives the
 * latest sample to the body on release. OnGrabObject has to come first, since it sets the grab
 * that Update and OnReleaseObject check.
 */
#include "game/joints/PinPhysics.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "game/input/PhysicsTouchInput.h"

namespace game {

ENGINE_REGISTER(PinPhysics)

void PinPhysics::Reflect(engine::Reflector<PinPhysics>&) {}

void PinPhysics::Awake() {
    rb2d = GetComponent<engine::Rigidbody2D>();
}

void PinPhysics::ReadFinger() {
    PhysicsGrabObject* grab = grabObj.get();
    if (!grab || !grab->rb2d) return;
    for (const PhysicsTouchInput::GrabEntry& entry : PhysicsTouchInput::grabObjectsDict) {
        if (entry.second.get() != grab) continue;
        if (entry.first && entry.first->ended) return;
        break;
    }
    fingerVelocity = grab->rb2d->velocity();
}

void PinPhysics::Update() {
    // The grab's drag of this frame ran in the input pass, before every Update.
    PhysicsGrabObject* grab = grabObj.get();
    if (grab && grab->joint && grab->joint->connectedBody() == rb2d.get()) ReadFinger();
}

void PinPhysics::OnGrabObject(PhysicsGrabObject* obj) {
    grabObj = obj;
    // ReadFinger may return without writing, so an earlier throw's velocity is cleared first.
    fingerVelocity = {};
    ReadFinger();
}

void PinPhysics::OnReleaseObject(PhysicsGrabObject* obj) {
    engine::Rigidbody2D* body = rb2d.get();
    // The release of a grab that a newer one has replaced must not throw the body.
    if (!body || obj != grabObj.get()) return;
    body->SetVelocity(fingerVelocity);
}

}  // namespace game
