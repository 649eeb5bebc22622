/*
 * Invokes the designer-set event from Start, so data can react without a script.
 */
#include "game/core/StartEvent.h"

#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(StartEvent)

void StartEvent::Reflect(engine::Reflector<StartEvent>& r) {
    r.Field("onStart", &StartEvent::onStart);
}

void StartEvent::Start() {
    onStart.Invoke();
}

}  // namespace game
