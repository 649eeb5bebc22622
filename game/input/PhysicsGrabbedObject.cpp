/*
 * Turns the list of touches holding a body into one held state and swaps the body's damping when
 * that state flips. Adding, removing and the sweep of dead references each change the list first
 * and then call UpdateState, which compares it with isGrabbed.
 */
#include "game/input/PhysicsGrabbedObject.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/input/PhysicsGrabObject.h"

namespace game {

ENGINE_REGISTER(PhysicsGrabbedObject)

// Nothing here is designer-set: the record is made and kept by the grab at run time.
void PhysicsGrabbedObject::Reflect(engine::Reflector<PhysicsGrabbedObject>& r) {}

void PhysicsGrabbedObject::AddObject(PhysicsGrabObject* obj) {
    if (obj && std::find(grabObjects.begin(), grabObjects.end(), obj) == grabObjects.end())
        grabObjects.emplace_back(obj);
    UpdateState();
}

void PhysicsGrabbedObject::RemoveObject(PhysicsGrabObject* obj) {
    std::erase(grabObjects, obj);
    UpdateState();
}

void PhysicsGrabbedObject::Start() {
    RemoveGone();
    UpdateState();
}

void PhysicsGrabbedObject::Update() {
    RemoveGone();
    UpdateState();
}

void PhysicsGrabbedObject::RemoveGone() {
    // Walks backward, so erasing an entry does not shift those still to be checked.
    for (size_t i = grabObjects.size(); i-- > 0;)
        if (!grabObjects[i])
            grabObjects.erase(grabObjects.begin() + static_cast<std::ptrdiff_t>(i));
}

void PhysicsGrabbedObject::UpdateState() {
    bool held = !grabObjects.empty();
    // Only a flip gets past here: a second holder would otherwise save the held damping, 20 and 2,
    // as the body's own.
    if (held == isGrabbed) return;
    if (engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>()) {
        if (held) {
            originalDrag = body->drag();
            originalAngularDrag = body->angularDrag();
            body->SetDrag(kHeldDrag);
            body->SetAngularDrag(kHeldAngularDrag);
        } else {
            body->SetDrag(originalDrag);
            body->SetAngularDrag(originalAngularDrag);
        }
    }
    isGrabbed = held;
}

}  // namespace game
