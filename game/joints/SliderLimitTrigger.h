// Raises a designer event each time its slider arrives at one of its limits (a lever pushed
// home, a drawer pulled out): once per arrival, not while it stays there.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"
#include "engine/physics/JointLimits2D.h"
#include "engine/physics/SliderJoint2D.h"

namespace game {

class SliderLimitTrigger : public engine::Component {
    ENGINE_CLASS(SliderLimitTrigger, engine::Component)
public:
    engine::DesignerEvent<> onUpperLimitReached;
    engine::DesignerEvent<> onLowerLimitReached;
    // The slider joint of its object, found on first use.
    engine::Ref<engine::SliderJoint2D> j;
    engine::JointLimitState2D lastLimitState = engine::JointLimitState2D::Inactive;

    static void Reflect(engine::Reflector<SliderLimitTrigger>& r);
    void Update() override;
};

}  // namespace game
