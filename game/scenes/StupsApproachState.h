// The first character walks to the head of the row, and the row is laid out in front of
// where its walk will end: the others stand 2.25 units apart along its facing, all facing
// that way but one. Its first full pass of the relaxed pose starts the chain reaction.
#pragma once
#include <string>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/ObjectFSMState.h"

namespace game {

class Character;
class StupsController;

class StupsApproachState : public ObjectFSMState {
    ENGINE_CLASS(StupsApproachState, ObjectFSMState)
public:
    // The gap between two people of the row, in animation pixels (at 80 per unit).
    static constexpr float kSpacingPixels = 180;
    // Designer-set.
    engine::Ref<StupsController> controller;

    static void Reflect(engine::Reflector<StupsApproachState>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void OnDestroy() override;

private:
    void OnAnimationFinished(Character* character, const std::string& anim);
    void Unsubscribe();
    engine::EventId finishedId_ = 0;
    engine::Ref<StupsController> subscribedTo_;
};

}  // namespace game
