// Drives a slider joint's motor toward a normalised place between its limits (0 the lower,
// 1 the upper): at full `speed` from `fadeDistance` of error on, slowing down as it nears
// and standing still within `minFadeDistance`, never pushing harder than `force`. Knobs,
// levers and the couple's arms move this way; scripts set `targetPosition` or glide it with
// AnimateTo. The motor runs while the component is active.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/JointMotor2D.h"
#include "engine/physics/SliderJoint2D.h"

namespace game {

class SliderMotorTarget : public engine::Component {
    ENGINE_CLASS(SliderMotorTarget, engine::Component)
public:
    // Seconds a glide of AnimateTo takes.
    static constexpr float kAnimateTime = 2;

    // Left unset, the slider on this object, taken on creation.
    engine::Ref<engine::SliderJoint2D> slider;
    // The motor settings written to the slider at each step (copied from it on creation).
    engine::JointMotor2D motor;
    float force = 1000;
    // Motor speed (units per second) at full error.
    float speed = 100;
    // 0 = lower limit, 1 = upper limit; values beyond are held at the limits.
    float targetPosition = 0;
    // Translation error from which the full speed is used, and below which the motor stops.
    float fadeDistance = 1;
    float minFadeDistance = 0;
    // The player's grip wins: no motor while the left mouse button is held.
    bool disableIfMouseDown = false;

    // Where the slider stands between its limits: 0 at the lower, 1 at the upper, clamped;
    // 0 when the limits are equal (or there is no slider).
    float normalizedTranslation() const;
    static float NormalizedTranslation(const engine::SliderJoint2D& joint);
    // The signed share of `speed` for a translation error (see above).
    float SpeedFactor(float error) const;

    // Cancels every tween of this object and glides targetPosition to newTarget over
    // kAnimateTime seconds of game time, linearly.
    void AnimateTo(float newTarget);

    static void Reflect(engine::Reflector<SliderMotorTarget>& r);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
};

}  // namespace game
