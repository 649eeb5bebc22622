/*
 * Ties a handler to one figure's controller through a flag shared by the subscription and the
 * registered closure.
 */
#include "game/scenes/FigureSubscription.h"

#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/characters/InteractiveObject.h"

namespace game {

void FigureSubscription::Listen(InteractiveObject* figure, Kind kind, Handler handler) {
    Stop();
    SpriteAnimationControllerQueued* c = figure ? figure->animationController.get() : nullptr;
    if (!c) return;
    // A new flag for each subscription: setting the old one again would revive closures that Stop
    // had silenced.
    live_ = std::make_shared<bool>(true);
    auto call = [live = live_, handler = std::move(handler)](const std::string& name) {
        if (*live) handler(name);
    };
    id_ = kind == Kind::Finished ? c->OnAnimationFinished.Add(call) : c->OnAnimationEvent.Add(call);
    controller_ = c;
    kind_ = kind;
}

void FigureSubscription::Stop() {
    *live_ = false;
    // The flag is already cleared, so the handler is silent even if the controller is gone.
    if (SpriteAnimationControllerQueued* c = controller_.get()) {
        if (kind_ == Kind::Finished)
            c->OnAnimationFinished.Remove(id_);
        else
            c->OnAnimationEvent.Remove(id_);
    }
    controller_ = nullptr;
    id_ = 0;
}

}  // namespace game
