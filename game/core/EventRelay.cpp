/*
 * Invoke arms the wait and Update adds up game time until evt is due, sharing wasActivated and
 * eventSent.
 */
#include "game/core/EventRelay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(EventRelay)

void EventRelay::Reflect(engine::Reflector<EventRelay>& r) {
    r.Field("evt", &EventRelay::evt)
        .Field("_delay", &EventRelay::delay_)
        .Field("singleActivation", &EventRelay::singleActivation)
        .Method("Invoke", &EventRelay::Invoke)
        .Method("SetDelay", &EventRelay::SetDelay);
}

void EventRelay::Invoke() {
    if (singleActivation && wasActivated) return;
    timeSinceActivation = 0;
    wasActivated = true;
    eventSent = false;
    if (delay_ == 0 && isActiveAndEnabled()) {
        eventSent = true;
        evt.Invoke();
    }
}

void EventRelay::Update() {
    if (!wasActivated || eventSent) return;
    timeSinceActivation += engine::Time::deltaTime();
    // Strictly greater: with a delay of 0.5 and frames of 0.25, evt goes out on the third.
    if (timeSinceActivation > delay_) {
        // Set before raising, so a listener that calls Invoke again can start a new wait.
        eventSent = true;
        evt.Invoke();
    }
}

}  // namespace game
