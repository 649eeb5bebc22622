/*
 * Subscribes to its controller's animation events in Start, filters them by name, and passes a
 * match on to the designer event until OnDestroy unsubscribes.
 */
#include "game/animation/OnAnimationEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/SpriteAnimationControllerBase.h"

namespace game {

ENGINE_REGISTER(OnAnimationEvent)

void OnAnimationEvent::Reflect(engine::Reflector<OnAnimationEvent>& r) {
    r.Field("eventName", &OnAnimationEvent::eventName)
        .Field("onEvent", &OnAnimationEvent::onEvent)
        .Field("controller", &OnAnimationEvent::controller)
        .Field("disableAfterEvent", &OnAnimationEvent::disableAfterEvent)
        .Field("debug", &OnAnimationEvent::debug);
}

void OnAnimationEvent::Start() {
    SpriteAnimationControllerBase* c = controller.get();
    if (!c) {
        engine::Log::Error(DebugName() + ": controller is not set");
        return;
    }
    // The callback holds a raw this, so OnDestroy must remove it by this id before the object
    // goes.
    subscription_ = c->OnAnimationEvent.Add([this](const std::string& n) { AnimationEvent(n); });
}

void OnAnimationEvent::OnDestroy() {
    if (SpriteAnimationControllerBase* c = controller.get())
        c->OnAnimationEvent.Remove(subscription_);
}

void OnAnimationEvent::AnimationEvent(const std::string& name) {
    // Disabling leaves the subscription in place, so enabling the hook again lets it fire again.
    if (!enabled()) return;
    if (debug) engine::Log::Info("animation event");
    if (name.empty() || name != eventName) return;
    onEvent.Invoke();
    if (disableAfterEvent) SetEnabled(false);
}

}  // namespace game
