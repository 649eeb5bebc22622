// Two hands approach and clasp: once the right hand's grab has played, both drawings give way
// to the clasped hands, a puppet the player pulls apart (it ends the sub-scene itself).
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/ObjectFSMState.h"
#include "game/scenes/AnimationListener.h"

namespace game {

class TwoHandsPlugState : public ObjectFSMState {
    ENGINE_CLASS(TwoHandsPlugState, ObjectFSMState)
public:
    engine::Ref<InteractiveObject> leftHand;
    engine::Ref<InteractiveObject> rightHand;
    engine::Ref<InteractiveObject> bothHands;

    static void Reflect(engine::Reflector<TwoHandsPlugState>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void OnDestroy() override;

    void OnRightHandFinished(const std::string& anim);

private:
    AnimationListener left_, right_;
};

}  // namespace game
