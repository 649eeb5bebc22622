/*
 * Turns the normalised targetPosition into a translation between the slider's limits at each
 * physics step, and sets the motor speed from the error that remains. Awake copies the slider's
 * motor settings; FixedUpdate replaces the force and speed in that copy and writes it back.
 * AnimateTo changes only targetPosition, so a glide and a directly set target are driven the same
 * way.
 */
#include "game/joints/SliderMotorTarget.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"

namespace game {

ENGINE_REGISTER(SliderMotorTarget)

void SliderMotorTarget::Reflect(engine::Reflector<SliderMotorTarget>& r) {
    r.Field("slider", &SliderMotorTarget::slider)
        .Field("force", &SliderMotorTarget::force, engine::FieldRange::AtLeast(0))
        .Field("speed", &SliderMotorTarget::speed)
        .Field("targetPosition", &SliderMotorTarget::targetPosition)
        .Field("fadeDistance", &SliderMotorTarget::fadeDistance)
        .Field("minFadeDistance", &SliderMotorTarget::minFadeDistance)
        .Field("disableIfMouseDown", &SliderMotorTarget::disableIfMouseDown)
        .Method("AnimateTo", &SliderMotorTarget::AnimateTo);
}

float SliderMotorTarget::NormalizedTranslation(const engine::SliderJoint2D& joint) {
    const engine::JointTranslationLimits2D& l = joint.limits();
    // Equal limits would make the division below divide by zero. Otherwise, limits of 2 and 6 with
    // a translation of 3 give 0.25.
    if (l.max == l.min) return 0;
    return engine::Mathf::Clamp01((joint.jointTranslation() - l.min) / (l.max - l.min));
}

float SliderMotorTarget::normalizedTranslation() const {
    const engine::SliderJoint2D* s = slider.get();
    return s ? NormalizedTranslation(*s) : 0;
}

float SliderMotorTarget::SpeedFactor(float error) const {
    float s = 0;
    // With distances of 1 and 0.2, an error of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, returned as
    // -0.5. Equal distances skip the division and give 0 for every error.
    if (fadeDistance != minFadeDistance)
        s = engine::Mathf::Clamp01((std::fabs(error) - minFadeDistance) /
                                   (fadeDistance - minFadeDistance));
    return error >= 0 ? s : -s;
}

void SliderMotorTarget::AnimateTo(float newTarget) {
    // An earlier glide left running would keep writing targetPosition against the new one.
    engine::Tween::CancelAll(gameObject());
    // The callback holds a Ref, not a bare pointer, and checks it at each update in case the
    // component is gone.
    engine::Ref<SliderMotorTarget> self(this);
    engine::Tween::Value(gameObject(), targetPosition, newTarget, kAnimateTime)
        .SetEase(engine::Ease::Linear)
        .OnUpdate([self](float v) {
            if (SliderMotorTarget* t = self.get()) t->targetPosition = v;
        });
}

void SliderMotorTarget::Awake() {
    if (!slider.wasSet()) slider = GetComponent<engine::SliderJoint2D>();
    if (!slider) {
        engine::Log::Error("SliderMotorTarget on '" + gameObject()->path() +
                           "' has no SliderJoint2D: nothing to drive");
        return;
    }
    motor = slider->motor();
}

void SliderMotorTarget::OnEnable() {
    if (slider) slider->SetUseMotor(true);
}

void SliderMotorTarget::OnDisable() {
    if (slider) slider->SetUseMotor(false);
}

void SliderMotorTarget::FixedUpdate() {
    engine::SliderJoint2D* s = slider.get();
    if (!s) return;
    if (disableIfMouseDown && engine::Input::GetMouseButton(0)) {
        s->SetUseMotor(false);
        return;
    }
    const engine::JointTranslationLimits2D& l = s->limits();
    // Limits of -1 and 3 with a targetPosition of 0.25 give -1 + 4 * 0.25 = 0.
    float target = l.min + (l.max - l.min) * engine::Mathf::Clamp01(targetPosition);
    float error = target - s->jointTranslation();
    motor.maxMotorTorque = force;
    motor.motorSpeed = SpeedFactor(error) * speed;
    s->SetMotor(motor);
    // Needed at each step because the mouse branch above may have switched the motor off.
    s->SetUseMotor(true);
}

}  // namespace game
