// Puts its object back where the scene placed it, at rest, every time it is activated again:
// a sub-scene the story comes back to starts as it was designed, not where the last visit
// left its bodies.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace game {

class ResetOnEnable : public engine::Component {
    ENGINE_CLASS(ResetOnEnable, engine::Component)
public:
    static void Reflect(engine::Reflector<ResetOnEnable>& r);
    void Awake() override;
    void OnEnable() override;

private:
    engine::Vec3 localPosition_;
    float localRotation_ = 0;
};

}  // namespace game
