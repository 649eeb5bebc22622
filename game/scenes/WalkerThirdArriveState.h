// The third person walks up to the plugged couple and stops beside them; a second later the
// sub-scene ends by its first ending. The walk is queued together with the plug-in that
// follows in the next sub-scene, and the figure is moved back by all of it, so that it
// stops exactly where the plug-in begins.
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "game/core/ObjectFSMState.h"
#include "game/scenes/FigureSubscription.h"

namespace game {

class InteractiveObject;

class WalkerThirdArriveState : public ObjectFSMState {
    ENGINE_CLASS(WalkerThirdArriveState, ObjectFSMState)
public:
    static constexpr int kWalkLoops = 5;
    static constexpr float kEndDelay = 1;
    // Designer-set.
    engine::Ref<InteractiveObject> couple;
    engine::Ref<InteractiveObject> third;

    static void Reflect(engine::Reflector<WalkerThirdArriveState>& r);
    void OnEnterState() override;
    void OnExitState() override;

private:
    void OnThirdFinished(const std::string& anim);
    FigureSubscription thirdFinished_;
};

}  // namespace game
