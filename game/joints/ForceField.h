// A trigger area that pushes the bodies inside it along its own right axis. By default it
// leaves alone what the player can see and only pushes bodies that have left the view, so a
// prop thrown off the screen comes back.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class ForceField : public engine::Component {
    ENGINE_CLASS(ForceField, engine::Component)
public:
    float force = 10000;
    std::vector<engine::Ref<engine::Rigidbody2D>> ignoredRigidbodies;
    bool onlyOutsideScreen = true;
    // Where bodies are left alone, in the main camera's viewport units (0 … 1 across).
    engine::Rect inactiveInScreenRect{0, 0, 1, 1};

    // Whether the field pushes this body now.
    bool Pushes(const engine::Rigidbody2D& body) const;

    static void Reflect(engine::Reflector<ForceField>& r);
    // Once per collider inside: a body with two colliders inside is pushed twice.
    void OnTriggerStay2D(engine::Collider2D* other) override;

private:
    mutable bool reportedNoCamera_ = false;
};

}  // namespace game
