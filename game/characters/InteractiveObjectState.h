// The base of scene-script states that follow their object's animations: while the state
// is current it hears the animation notifications of target()'s controller and the frame
// tick. T is an InteractiveObject type on the machine's own object.
#pragma once
#include <string>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/FrameTickManager.h"
#include "game/core/ObjectFSMStateOf.h"

namespace game {

// Derived states override the empty handlers and need not subscribe themselves. The handlers
// capture this state, so each way out has to unsubscribe: a derived class that overrides
// OnEnterState, OnExitState or OnDestroy must call this one's version as well.
template <class T = InteractiveObject>
class InteractiveObjectState : public ObjectFSMStateOf<T> {
public:
    using Super = ObjectFSMStateOf<T>;
    static constexpr const char* kClassName = "InteractiveObjectState";
    const engine::ClassInfo& classInfo() const override {
        return engine::TypeOf<InteractiveObjectState>();
    }

    virtual void OnAnimationFinished(const std::string& anim) { (void)anim; }

    void OnEnterState() override {
        // Entering again without an exit must not leave the old handlers registered beside the new
        // ones.
        Unsubscribe();
        if (T* t = this->target())
            if (SpriteAnimationControllerQueued* c = t->animationController.get()) {
                finishedId_ = c->OnAnimationFinished.Add(
                    [this](const std::string& a) { OnAnimationFinished(a); });
                eventId_ =
                    c->OnAnimationEvent.Add([this](const std::string& e) { OnAnimationEvent(e); });
                controller_ = c;
            }
        // Outside the check above, so a state without a target or a controller still gets its
        // ticks.
        tickId_ = FrameTickManager::OnFrameTick().Add([this] { OnFrameTick(); });
        Super::OnEnterState();
    }
    void OnExitState() override {
        Unsubscribe();
        Super::OnExitState();
    }
    // Covers a state destroyed while it is current; after a normal exit nothing is left to remove.
    void OnDestroy() override { Unsubscribe(); }

protected:
    virtual void OnAnimationEvent(const std::string& eventName) { (void)eventName; }
    // A handler removed during a tick still runs in that tick, so this may be called once more
    // just after the state has exited.
    virtual void OnFrameTick() {}

private:
    void Unsubscribe() {
        // Uses the controller remembered on entry, since the target may have another one by now
        // and the ids are valid only for the events they came from.
        if (SpriteAnimationControllerQueued* c = controller_.get()) {
            c->OnAnimationFinished.Remove(finishedId_);
            c->OnAnimationEvent.Remove(eventId_);
        }
        if (tickId_) FrameTickManager::OnFrameTick().Remove(tickId_);
        controller_ = nullptr;
        finishedId_ = eventId_ = tickId_ = 0;
    }
    engine::Ref<SpriteAnimationControllerQueued> controller_;
    engine::EventId finishedId_ = 0, eventId_ = 0, tickId_ = 0;
};

}  // namespace game
