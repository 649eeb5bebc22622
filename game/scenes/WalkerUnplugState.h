// The fourth person unplugs from the chain and walks off through the door, on a sorting
// layer in front of the door; the camera glides after it, keeping its height, and then rises
// to the walker's own framing (its designer-set follow offset). Half a
// second after it has gone the sub-scene ends with "door-exit".
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "game/core/ObjectFSMState.h"
#include "game/scenes/FigureSubscription.h"

namespace game {

class Character;
class InteractiveObject;

class WalkerUnplugState : public ObjectFSMState {
    ENGINE_CLASS(WalkerUnplugState, ObjectFSMState)
public:
    static constexpr int kWalkLoops = 5;
    static constexpr float kEndDelay = 0.5f;
    static constexpr float kRiseSeconds = 3;
    // Designer-set.
    engine::Ref<InteractiveObject> couple;
    engine::Ref<InteractiveObject> third;
    engine::Ref<Character> fourth;

    static void Reflect(engine::Reflector<WalkerUnplugState>& r);
    void OnEnterState() override;
    void OnExitState() override;

private:
    void OnFourthFinished(const std::string& anim);
    FigureSubscription fourthFinished_;
    // The walker's own camera height, which the view rises to once it follows the walker.
    float restFollowHeight_ = 0;
};

}  // namespace game
