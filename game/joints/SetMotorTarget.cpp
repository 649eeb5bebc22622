/*
 * Reads the source slider's normalised place each frame and passes it to the follower's
 * targetPosition once it differs enough from lastSetPos. As lastSetPos changes only when a value
 * is passed on, slow drift adds up until it crosses the threshold. The follower moves its own
 * slider in its physics step; this code only sets its goal and watches for the end stop.
 */
#include "game/joints/SetMotorTarget.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "game/core/SubSceneState.h"

namespace game {

ENGINE_REGISTER(SetMotorTarget)

void SetMotorTarget::Reflect(engine::Reflector<SetMotorTarget>& r) {
    r.Field("target", &SetMotorTarget::target)
        .Field("sourceJoint", &SetMotorTarget::sourceJoint)
        .Field("useMax", &SetMotorTarget::useMax)
        .Field("useMin", &SetMotorTarget::useMin)
        .Field("invert", &SetMotorTarget::invert)
        .Field("thresholdMinMove", &SetMotorTarget::thresholdMinMove)
        .Field("thresholdAlwaysMove", &SetMotorTarget::thresholdAlwaysMove);
}

bool SetMotorTarget::AtEndStop(const engine::SliderJoint2D& slider) const {
    float t = slider.jointTranslation();
    const engine::JointTranslationLimits2D& l = slider.limits();
    // With limits of 0 and 10, useMax answers above 9.5 and useMin below 0.5.
    return (useMax && t > l.max - kEndStopDistance) || (useMin && t < l.min + kEndStopDistance);
}

void SetMotorTarget::Update() {
    if (engine::Input::GetMouseButton(0))
        timeWithoutInput = 0;
    else
        timeWithoutInput += engine::Time::deltaTime();

    SliderMotorTarget* follower = target.get();
    engine::SliderJoint2D* source = sourceJoint.get();
    if (!follower || !source) {
        if (!reportedMissing_) {
            reportedMissing_ = true;
            engine::Log::Error("SetMotorTarget on '" + gameObject()->path() + "' has no " +
                               (follower ? "sourceJoint" : "target") + ": it follows nothing");
        }
        return;
    }

    float n = SliderMotorTarget::NormalizedTranslation(*source);
    if (invert) n = 1 - n;
    float d = std::fabs(n - lastSetPos);
    // With the default thresholds, a move of 0.1 is held back during input and the second after
    // it, then passes because it exceeds 0.02. Returning here skips the end stop check as well.
    if (timeWithoutInput <= kInputPause && d <= thresholdAlwaysMove) return;
    // After the pause, even an unchanged place gets this far: the target stays as it is, but the
    // end stop is still checked.
    if (d > thresholdMinMove) {
        follower->targetPosition = n;
        lastSetPos = n;
    }

    engine::SliderJoint2D* followed = follower->slider.get();
    if (followed && AtEndStop(*followed)) {
        if (SubSceneState* scene = SubSceneState::Of(this)) {
            // An ending under way refuses the requests of the frames that follow.
            scene->End();
        } else if (!reportedOutside_) {
            reportedOutside_ = true;
            engine::Log::Error("SetMotorTarget on '" + gameObject()->path() +
                               "' reached its end stop outside any sub-scene: nothing to end");
        }
    }
}

}  // namespace game
