/*
 * Puts both hands into their puppet poses on entry and leaves everything after that to the hands
 * themselves.
 */
#include "game/scenes/TwoHandsFingersState.h"

#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(TwoHandsFingersState)

void TwoHandsFingersState::Reflect(engine::Reflector<TwoHandsFingersState>& r) {
    r.Field("leftHand", &TwoHandsFingersState::leftHand)
        .Field("rightHand", &TwoHandsFingersState::rightHand);
}

void TwoHandsFingersState::OnEnterState() {
    ObjectFSMState::OnEnterState();
    // Each hand is checked on its own, so the scene still poses one when the other is unset.
    if (InteractiveObject* left = leftHand.get()) left->StartActionImmediately("anim-handL-puppet");
    if (InteractiveObject* right = rightHand.get()) right->StartActionImmediately("anim-handR-puppet");
}

}  // namespace game
