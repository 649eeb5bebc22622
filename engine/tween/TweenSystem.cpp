#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <string>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenState.h"

namespace engine {

void TweenSystem::Add(std::shared_ptr<TweenState> tween) {
    tweens_.push_back(std::move(tween));
}

void TweenSystem::CancelAll(const GameObject* owner) {
    if (!owner) return;
    for (auto& t : tweens_)
        if (t->status == TweenState::Status::Running && t->owner.get() == owner)
            t->status = TweenState::Status::Ended;
}

bool TweenSystem::IsTweening(const GameObject* owner) const {
    if (!owner) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return t->status == TweenState::Status::Running && t->owner.get() == owner;
    });
}

int TweenSystem::runningCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return t->status == TweenState::Status::Running;
    }));
}

void TweenSystem::OnAfterUpdate() {
    // Tweens started by callbacks of this pass land behind `count` and wait for the next
    // frame anyway; holding a reference keeps each state alive through its own callbacks.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenState> tween = tweens_[i];
        if (tween->status == TweenState::Status::Running) Step(*tween);
    }
    RemoveStopped();
}

void TweenSystem::Step(TweenState& tween) {
    if (tween.startFrame == Time::frameCount()) return;
    GameObject* owner = tween.owner.get();
    if (!owner) {
        tween.status = TweenState::Status::Ended;
        return;
    }
    tween.elapsed += tween.realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const bool done = tween.elapsed >= tween.duration;
    const float t = tween.duration > 0 ? tween.elapsed / tween.duration : 1.0f;
    tween.value = done ? tween.to : tween.from + (tween.to - tween.from) * Evaluate(tween.ease, t);
    // Marked before the calls, so that a callback cancelling its owner's tweens (to start
    // the next fade, say) cannot take back this completion.
    if (done) tween.status = TweenState::Status::Completed;
    try {
        for (size_t i = 0; i < tween.onUpdate.size(); ++i) tween.onUpdate[i](tween.value);
        if (done && tween.status == TweenState::Status::Completed)
            for (size_t i = 0; i < tween.onComplete.size(); ++i) tween.onComplete[i]();
    } catch (const std::exception& e) {
        // A callback that fails would fail again on every step: stop the tween after one report.
        tween.status = TweenState::Status::Ended;
        std::string name = tween.owner ? tween.owner->path() : std::string("(destroyed)");
        Log::Error("tween on '" + name + "' stopped: " + e.what());
    }
}

void TweenSystem::RemoveStopped() {
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& t) {
        if (t->status == TweenState::Status::Running) return false;
        // Handles may outlive the tween; what the callbacks captured need not.
        t->onUpdate.clear();
        t->onComplete.clear();
        return true;
    });
}

void TweenSystem::OnShutdown() {
    for (auto& t : tweens_) t->status = TweenState::Status::Ended;
    RemoveStopped();
}

}  // namespace engine
