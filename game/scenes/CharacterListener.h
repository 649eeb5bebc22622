// A scene script's subscription to a character's animation notifications (an animation
// finished, an animation event), dropped again on leaving: the states of the change and the
// walk listen to a designer-set character rather than to their own object.
#pragma once
#include <functional>
#include <string>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/characters/InteractiveObject.h"

namespace game {

class CharacterListener {
public:
    using Handler = std::function<void(const std::string&)>;

    CharacterListener() = default;
    CharacterListener(const CharacterListener&) = delete;
    CharacterListener& operator=(const CharacterListener&) = delete;
    ~CharacterListener() { Reset(); }

    // Drops an earlier subscription, then listens to the figure's controller; a figure
    // without one is heard by nobody (false). Empty handlers are not subscribed.
    bool Subscribe(InteractiveObject* figure, Handler onFinished, Handler onEvent = {}) {
        Reset();
        SpriteAnimationControllerQueued* c = figure ? figure->animationController.get() : nullptr;
        if (!c) return false;
        if (onFinished) finishedId_ = c->OnAnimationFinished.Add(std::move(onFinished));
        if (onEvent) eventId_ = c->OnAnimationEvent.Add(std::move(onEvent));
        controller_ = c;
        return true;
    }
    void Reset() {
        if (SpriteAnimationControllerQueued* c = controller_.get()) {
            if (finishedId_) c->OnAnimationFinished.Remove(finishedId_);
            if (eventId_) c->OnAnimationEvent.Remove(eventId_);
        }
        controller_ = nullptr;
        finishedId_ = eventId_ = 0;
    }
    bool subscribed() const { return controller_.get() != nullptr; }

private:
    engine::Ref<SpriteAnimationControllerQueued> controller_;
    engine::EventId finishedId_ = 0, eventId_ = 0;
};

}  // namespace game
