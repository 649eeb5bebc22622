// One link of a cable: a short rigid body hinged to the link before it. It notes at each
// physics step whether it touches anything, which the cable's drag sound listens to.
#pragma once
#include <array>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class CableItem : public engine::Component {
    ENGINE_CLASS(CableItem, engine::Component)
public:
    // Every link reads its contacts into this one buffer: no link allocates per step.
    static constexpr int kContactBufferSize = 32;
    static inline std::array<engine::ContactPoint2D, kContactBufferSize> contacts{};

    // Set at each physics step: the body touches at least one other collider.
    bool isColliding = false;
    engine::Ref<engine::Rigidbody2D> rb2d;
    // The hinge to the previous link; absent on the first link, which the start item holds.
    engine::Ref<engine::HingeJoint2D> joint;

    static void Reflect(engine::Reflector<CableItem>& r);
    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace game
