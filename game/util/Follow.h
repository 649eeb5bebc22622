// Keeps its object on a target late in every frame, at the target's position or at the
// offset it had from the target before its first frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace game {

class Follow : public engine::Component {
    ENGINE_CLASS(Follow, engine::Component)
public:
    engine::Ref<engine::Transform> target;
    bool keepInitialOffset = false;
    // Own position minus the target's, taken before the first frame.
    engine::Vec3 initialOffset;

    static void Reflect(engine::Reflector<Follow>& r);
    void Start() override;
    void LateUpdate() override;

private:
    bool warnedNoTarget_ = false;
};

}  // namespace game
