// A scene script's hold on one figure's animation notifications: it hears the frame events
// and the finished animations of the figure's controller until Stop(), and a figure without
// a controller is simply not heard. Scripts keep one per figure and stop it on exit.
#pragma once
#include <functional>
#include <string>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/characters/InteractiveObject.h"

namespace game {

class AnimationListener {
public:
    using Handler = std::function<void(const std::string&)>;

    void Listen(InteractiveObject* figure, Handler onEvent, Handler onFinished) {
        Stop();
        SpriteAnimationControllerQueued* c = figure ? figure->animationController.get() : nullptr;
        if (!c) return;
        if (onEvent) eventId_ = c->OnAnimationEvent.Add(std::move(onEvent));
        if (onFinished) finishedId_ = c->OnAnimationFinished.Add(std::move(onFinished));
        controller_ = c;
    }
    void Stop() {
        if (SpriteAnimationControllerQueued* c = controller_.get()) {
            if (eventId_) c->OnAnimationEvent.Remove(eventId_);
            if (finishedId_) c->OnAnimationFinished.Remove(finishedId_);
        }
        controller_ = nullptr;
        eventId_ = finishedId_ = 0;
    }
    bool listening() const { return controller_ != nullptr; }

private:
    engine::Ref<SpriteAnimationControllerQueued> controller_;
    engine::EventId eventId_ = 0, finishedId_ = 0;
};

}  // namespace game
