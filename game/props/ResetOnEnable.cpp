#include "game/props/ResetOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

ENGINE_REGISTER(ResetOnEnable)

void ResetOnEnable::Reflect(engine::Reflector<ResetOnEnable>&) {}

void ResetOnEnable::Awake() {
    localPosition_ = transform()->localPosition();
    localRotation_ = transform()->localRotation();
}

void ResetOnEnable::OnEnable() {
    engine::Transform* t = transform();
    t->SetLocalPosition(localPosition_);
    t->SetLocalRotation(localRotation_);
    engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
    if (!body) return;
    // The body keeps its velocity while its object is inactive; a reset body is at rest.
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    if (body->isSimulated()) {
        // The body entered the world before this call (it comes first on the object): move it.
        // Each move writes the body's whole pose back to the transform, so both are read first.
        engine::Vec2 position = t->position().xy();
        float rotation = t->rotation();
        body->SetPosition(position);
        body->SetRotation(rotation);
        body->WakeUp();
    }
}

}  // namespace game
