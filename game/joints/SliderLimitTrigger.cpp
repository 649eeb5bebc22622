/*
 * Polls the slider's limit state each frame and compares it with the state of the frame before to
 * find arrivals.
 */
#include "game/joints/SliderLimitTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(SliderLimitTrigger)

void SliderLimitTrigger::Reflect(engine::Reflector<SliderLimitTrigger>& r) {
    r.Field("onUpperLimitReached", &SliderLimitTrigger::onUpperLimitReached)
        .Field("onLowerLimitReached", &SliderLimitTrigger::onLowerLimitReached);
}

void SliderLimitTrigger::Update() {
    // Tried again each frame until a joint is found.
    if (!j) j = GetComponent<engine::SliderJoint2D>();
    if (!j) return;
    using State = engine::JointLimitState2D;
    State state = j->limitState();
    // As lastLimitState begins as Inactive, a slider already at a limit on the first poll counts
    // as arriving.
    if (state == State::UpperLimit && lastLimitState != State::UpperLimit)
        onUpperLimitReached.Invoke();
    if (state == State::LowerLimit && lastLimitState != State::LowerLimit)
        onLowerLimitReached.Invoke();
    lastLimitState = state;
}

}  // namespace game
