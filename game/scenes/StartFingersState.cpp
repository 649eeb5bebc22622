/*
 * Starts the two-finger action on the referenced object from the component's Start hook, and does
 * nothing when the reference is unset.
 */
#include "game/scenes/StartFingersState.h"

#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(StartFingersState)

void StartFingersState::Reflect(engine::Reflector<StartFingersState>& r) {
    r.Field("fingers", &StartFingersState::fingers);
}

void StartFingersState::Start() {
    if (InteractiveObject* f = fingers.get()) f->StartActionImmediately("anim-puppet-twofingers");
}

}  // namespace game
