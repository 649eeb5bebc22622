// Runs a puppet's return to its end pose over time: the bodies of the puppet are stopped and
// made kinematic, and the posture is blended from where it is now to the end pose.
#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace game {

class PhysicalPuppet;
class PuppetPose;

class PuppetPoseAnimator : public engine::Component {
    ENGINE_CLASS(PuppetPoseAnimator, engine::Component)
public:
    static void Reflect(engine::Reflector<PuppetPoseAnimator>& r);

    // Blends `puppet` from its current posture to its endPose in `moveTime` seconds of game
    // time along `ease`; the routine ends with the puppet exactly on the end pose. The
    // bodies stay kinematic afterwards. Starting a blend cancels every tween on this object.
    engine::RoutineHandle AnimateToPose(PhysicalPuppet* puppet, float moveTime,
                                        engine::Ease ease = engine::Ease::InOutCubic);
    engine::Routine AnimateToPoseRoutine(PhysicalPuppet* puppet, float moveTime,
                                         engine::Ease ease);

private:
    engine::Tween blend_;
};

}  // namespace game
