// Passes the bodies that enter its trigger area on to another object, as if that object's
// own trigger had been entered; a target that does not listen is no error.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class TriggerForwarder2D : public engine::Component {
    ENGINE_CLASS(TriggerForwarder2D, engine::Component)
public:
    engine::Ref<engine::GameObject> target;

    static void Reflect(engine::Reflector<TriggerForwarder2D>& r);
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
