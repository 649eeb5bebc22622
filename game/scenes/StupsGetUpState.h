// The row's opening: the first character lies, gets up and walks off in the direction the
// story left the previous sub-scene, and the row is built in front of it at once.
#pragma once
#include "engine/core/Ref.h"
#include "game/core/ObjectFSMState.h"

namespace game {

class StupsController;

class StupsGetUpState : public ObjectFSMState {
    ENGINE_CLASS(StupsGetUpState, ObjectFSMState)
public:
    // Designer-set.
    engine::Ref<StupsController> controller;

    static void Reflect(engine::Reflector<StupsGetUpState>& r);
    void OnEnterState() override;
};

}  // namespace game
