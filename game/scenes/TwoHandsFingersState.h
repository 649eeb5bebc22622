// Two limp hands hang in the picture as puppets; dropping one on its target finishes it
// (PuppetTrigger). The sub-scene's own data decides when it ends.
#pragma once
#include "engine/core/Ref.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/ObjectFSMState.h"

namespace game {

class TwoHandsFingersState : public ObjectFSMState {
    ENGINE_CLASS(TwoHandsFingersState, ObjectFSMState)
public:
    engine::Ref<InteractiveObject> leftHand;
    engine::Ref<InteractiveObject> rightHand;

    static void Reflect(engine::Reflector<TwoHandsFingersState>& r);
    void OnEnterState() override;
};

}  // namespace game
