// A goal or a gate in a scene: raises a designer event when a body comes into the trigger
// colliders of its object, either any body or only the one a designer names.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class TriggerEvent : public engine::Component {
    ENGINE_CLASS(TriggerEvent, engine::Component)
public:
    // Left unset, every body with a collider counts; set, only this one does.
    engine::Ref<engine::Rigidbody2D> body;
    // Raised when a counting body enters.
    engine::DesignerEvent<> onEnter;

    static void Reflect(engine::Reflector<TriggerEvent>& r);
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
