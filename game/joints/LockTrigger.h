// A trigger area that freezes the first body to enter it: the body becomes kinematic where
// it is and `onLock` is raised. It locks once; bodies in `ignoredRigidbodies` never lock it.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class LockTrigger : public engine::Component {
    ENGINE_CLASS(LockTrigger, engine::Component)
public:
    std::vector<engine::Ref<engine::Rigidbody2D>> ignoredRigidbodies;
    bool locked = false;
    engine::DesignerEvent<> onLock;

    static void Reflect(engine::Reflector<LockTrigger>& r);
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
