// Pins the link of a cable nearest to this object where it lay before the first frame:
// while this component is active the link is kinematic and held there; deactivated, the
// link hangs free with the rest of the cable, and reactivated it jumps back and freezes.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace game {

class Cable;

class FixedCable : public engine::Component {
    ENGINE_CLASS(FixedCable, engine::Component)
public:
    // Designer-set.
    engine::Ref<Cable> cable;
    // The pinned link and its place and rotation before the first frame.
    engine::Ref<engine::Transform> closestElement;
    engine::Vec3 closestElemenPos;
    float closestElemenRot = 0;
    bool started = false;

    static void Reflect(engine::Reflector<FixedCable>& r);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Pin();
};

}  // namespace game
