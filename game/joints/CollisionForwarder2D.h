// Passes the contacts of its own colliders on to another object, as if that object had
// them itself: a prop whose script sits elsewhere (a pin's body below its root) still hears
// what it hits. Enter, stay and exit go on alike; a target that does not listen is no error.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class CollisionForwarder2D : public engine::Component {
    ENGINE_CLASS(CollisionForwarder2D, engine::Component)
public:
    engine::Ref<engine::GameObject> target;

    static void Reflect(engine::Reflector<CollisionForwarder2D>& r);
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

private:
    void Forward(const char* message, const engine::Collision2D& collision);
};

}  // namespace game
