// Makes a limited hinge count its angle from the pose in which both bodies turn alike, and
// brings the connected body within half a turn of the middle of the limits, so a prop laid
// out turned by whole turns (or connected at an odd rotation) starts inside its limits
// instead of snapping round. Runs each time its object is activated; does nothing unless
// the object has a body and a hinge with limits and a connected body.
#pragma once
#include "engine/core/Component.h"

namespace game {

class FixHingeLimitsOnEnable : public engine::Component {
    ENGINE_CLASS(FixHingeLimitsOnEnable, engine::Component)
public:
    static void Reflect(engine::Reflector<FixHingeLimitsOnEnable>& r);
    void OnEnable() override;
};

}  // namespace game
