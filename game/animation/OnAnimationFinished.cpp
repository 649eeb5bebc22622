/*
 * Listens from Start to OnDestroy for animations its controller ends, and invokes the designer
 * event when the name equals animationName.
 */
#include "game/animation/OnAnimationFinished.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/SpriteAnimationControllerBase.h"

namespace game {

ENGINE_REGISTER(OnAnimationFinished)

void OnAnimationFinished::Reflect(engine::Reflector<OnAnimationFinished>& r) {
    r.Field("animationName", &OnAnimationFinished::animationName)
        .Field("onEvent", &OnAnimationFinished::onEvent)
        .Field("controller", &OnAnimationFinished::controller)
        .Field("disableAfterEvent", &OnAnimationFinished::disableAfterEvent);
}

void OnAnimationFinished::Start() {
    SpriteAnimationControllerBase* c = controller.get();
    if (!c) {
        engine::Log::Error(DebugName() + ": controller is not set");
        return;
    }
    // The id must be kept: the lambda captures this, and a callback left behind would call into a
    // destroyed component.
    subscription_ =
        c->OnAnimationFinished.Add([this](const std::string& n) { AnimationFinished(n); });
}

void OnAnimationFinished::OnDestroy() {
    if (SpriteAnimationControllerBase* c = controller.get())
        c->OnAnimationFinished.Remove(subscription_);
}

void OnAnimationFinished::AnimationFinished(const std::string& name) {
    // An empty name is dropped before the comparison, so a hook with no animationName set never
    // fires.
    if (!enabled() || name.empty() || name != animationName) return;
    onEvent.Invoke();
    if (disableAfterEvent) SetEnabled(false);
}

}  // namespace game
