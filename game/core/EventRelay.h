// Relays a designer event after a delay: bound to another event's Invoke, it raises `evt`
// once `delay` seconds of game time have passed since the latest invocation (or only the
// first, with singleActivation).
#pragma once
#include "engine/core/Component.h"
#include "engine/data/DesignerEvent.h"

namespace game {

class EventRelay : public engine::Component {
    ENGINE_CLASS(EventRelay, engine::Component)
public:
    engine::DesignerEvent<> evt;
    // Designer-set: relay only the first invocation, ignore later ones.
    bool singleActivation = false;

    // Run-time.
    bool wasActivated = false;
    bool eventSent = false;
    float timeSinceActivation = 0;

    float delay() const { return delay_; }
    void SetDelay(float delay) { delay_ = delay; }

    // Starts (or restarts) the wait; with delay 0 on an active, enabled relay `evt` is raised
    // inside this call, otherwise in the first frame after it becomes active.
    void Invoke();

    static void Reflect(engine::Reflector<EventRelay>& r);
    void Update() override;

private:
    float delay_ = 0;
};

}  // namespace game
