// Marks the floor that shadows fall on: the object's position is the floor's origin, its
// local x axis runs along the floor line, its rotation tilts the floor.
#pragma once
#include "engine/core/Component.h"

namespace game {

class ShadowTarget : public engine::Component {
    ENGINE_CLASS(ShadowTarget, engine::Component)
public:
    static void Reflect(engine::Reflector<ShadowTarget>& r);
};

}  // namespace game
