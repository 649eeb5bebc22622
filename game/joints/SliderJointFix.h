// Lets a designer orient a slider by turning its object: before the first frame each slider
// joint of the object takes the object's rotation as its axis angle, and the object turns
// back to no rotation, so its drawing and colliders stand upright while the axis keeps the
// designed direction.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/SliderJoint2D.h"

namespace game {

class SliderJointFix : public engine::Component {
    ENGINE_CLASS(SliderJointFix, engine::Component)
public:
    // The slider joints of its object, found before the first frame.
    std::vector<engine::Ref<engine::SliderJoint2D>> joints;

    static void Reflect(engine::Reflector<SliderJointFix>& r);
    void Start() override;
};

}  // namespace game
