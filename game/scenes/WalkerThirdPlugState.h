// The third person plugs on to the couple: its plug-in plays while the couple's drawing
// gives way to it, and at the end the couple shows the walking chain of three (a template
// animation); when that chain has finished the sub-scene ends with "thirdplugged".
// The chain's template is a file and cannot name the scene's fourth person, so this state
// hands its `fourth` to the chain when the couple's renderer makes the instance.
#pragma once
#include <string>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/ObjectFSMState.h"
#include "game/scenes/FigureSubscription.h"

namespace game {

class AnimationTemplateInstance;
class Character;
class InteractiveObject;
class SpriteAnimationRenderer;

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
    void OnDestroy() override;

private:
    void OnThirdFinished(const std::string& anim);
    void OnTemplateInstantiated(AnimationTemplateInstance* instance);
    void StopListening();
    FigureSubscription thirdFinished_;
    engine::Ref<SpriteAnimationRenderer> renderer_;
    engine::EventId instantiatedId_ = 0;
};

}  // namespace game
