// Holds a dynamic body still during its first frame, while joints and scripts set
// themselves up: kinematic from creation, dynamic again one frame after its first frame.
// On a body that is not dynamic it has nothing to do and removes itself.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class LockFirstFrame : public engine::Component {
    ENGINE_CLASS(LockFirstFrame, engine::Component)
public:
    static void Reflect(engine::Reflector<LockFirstFrame>& r);
    void Awake() override;
    void Start() override;

private:
    engine::Routine Release();

    engine::Ref<engine::Rigidbody2D> body_;
};

}  // namespace game
