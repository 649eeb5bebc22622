/*
 * Creates tweens and steers them through a state shared between handles and the tween system.
 * Value fills that state and registers it; the system then steps it each frame, while setters and
 * Cancel only write to it, and only while it is running.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {
// Looks the system up without creating it, so cancelling or asking works even when no Runtime
// exists.
TweenSystem* ExistingSystem() {
    Runtime* runtime = Runtime::currentOrNull();
    return runtime ? runtime->GetSystem<TweenSystem>() : nullptr;
}
}  // namespace

Tween Tween::Value(GameObject* owner, float from, float to, float duration) {
    if (!owner) throw Error("a tween needs a scene object to belong to (got none)");
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(duration >= 0))
        throw Error("tween on '" + owner->path() + "': duration must be 0 or more seconds (got " +
                    std::to_string(duration) + ")");
    auto state = std::make_shared<TweenState>();
    state->owner = owner;
    state->from = from;
    state->to = to;
    state->duration = duration;
    state->value = from;
    state->startFrame = Time::frameCount();
    Runtime::current().GetOrAddSystem<TweenSystem>().Add(state);
    return Tween(std::move(state));
}

void Tween::CancelAll(GameObject* owner) {
    if (TweenSystem* system = ExistingSystem()) system->CancelAll(owner);
}

bool Tween::IsTweening(GameObject* owner) {
    TweenSystem* system = ExistingSystem();
    return system && system->IsTweening(owner);
}

Tween& Tween::SetEase(Ease ease) {
    // Each step computes the value afresh from the elapsed time, so a change midway can jump: at
    // half time, Linear to InQuad goes from 0.5 to 0.25 of the way.
    if (auto& s = state_; s && s->status == TweenState::Status::Running) s->ease = ease;
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (auto& s = state_; s && s->status == TweenState::Status::Running) s->realTime = realTime;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void(float)> onUpdate) {
    // An empty function is dropped, since calling it in a step would throw and end the tween.
    if (auto& s = state_; s && s->status == TweenState::Status::Running && onUpdate)
        s->onUpdate.push_back(std::move(onUpdate));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> onComplete) {
    if (auto& s = state_; s && s->status == TweenState::Status::Running && onComplete)
        s->onComplete.push_back(std::move(onComplete));
    return *this;
}

void Tween::Cancel() {
    // The system drops the state after its next pass. During the final OnUpdate the status is
    // already Completed, so cancelling there does not stop the completion.
    if (state_ && state_->status == TweenState::Status::Running)
        state_->status = TweenState::Status::Ended;
}

bool Tween::isRunning() const {
    return state_ && state_->status == TweenState::Status::Running;
}

float Tween::value() const {
    return state_ ? state_->value : 0.0f;
}

}  // namespace engine
