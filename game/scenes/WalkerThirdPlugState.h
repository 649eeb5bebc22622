// The third person plugs on to the couple: its plug-in plays while the couple's drawing
// gives way to it, and at the end the couple shows the walking chain of three (a template
// animation); when that chain has finished the sub-scene ends with "thirdplugged".
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "game/core/ObjectFSMState.h"
#include "game/scenes/FigureSubscription.h"

namespace game {

class Character;
class InteractiveObject;

class WalkerThirdPlugState : public ObjectFSMState {
    ENGINE_CLASS(WalkerThirdPlugState, ObjectFSMState)
public:
    // Designer-set.
    engine::Ref<InteractiveObject> couple;
    engine::Ref<InteractiveObject> third;
    engine::Ref<Character> fourth;

    static void Reflect(engine::Reflector<WalkerThirdPlugState>& r);
    void OnEnterState() override;
    void OnExitState() override;

private:
    void OnThirdFinished(const std::string& anim);
    FigureSubscription thirdFinished_;
};

}  // namespace game
