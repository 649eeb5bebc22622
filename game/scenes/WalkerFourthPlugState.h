// The fourth person walks up to the chain of three and plugs on; the couple then shows all
// four together, and when that has played the script moves on to the unplugging and the
// sub-scene ends with "fourthfinished".
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "game/core/ObjectFSMState.h"
#include "game/scenes/FigureSubscription.h"

namespace game {

class Character;
class InteractiveObject;

class WalkerFourthPlugState : public ObjectFSMState {
    ENGINE_CLASS(WalkerFourthPlugState, ObjectFSMState)
public:
    static constexpr int kWalkLoops = 3;
    // Designer-set.
    engine::Ref<InteractiveObject> couple;
    engine::Ref<InteractiveObject> third;
    engine::Ref<Character> fourth;

    static void Reflect(engine::Reflector<WalkerFourthPlugState>& r);
    void OnEnterState() override;
    void OnExitState() override;

private:
    void OnFourthFinished(const std::string& anim);
    void OnCoupleFinished(const std::string& anim);
    FigureSubscription fourthFinished_;
    FigureSubscription coupleFinished_;
};

}  // namespace game
