// The chain sub-scene: a figure slides into its chain and the chain takes the impact; the
// chain's "chainrestart" then lets the figure go round again (bent by the player on the
// way), and the second impact ends the sub-scene by its first ending.
#pragma once
#include <string>
#include "game/core/ObjectFSMStateOf.h"
#include "game/scenes/AnimationListener.h"
#include "game/props/Chain.h"

namespace game {

class ChainState : public ObjectFSMStateOf<Chain> {
    ENGINE_CLASS(ChainState, ObjectFSMStateOf<Chain>)
public:
    int counter = 0;
    bool readyForRestart = false;

    static void Reflect(engine::Reflector<ChainState>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void OnDestroy() override;

    void OnSinglePlayerEvent(const std::string& eventName);
    void OnLoopEvent(const std::string& eventName);

private:
    AnimationListener single_, loop_;
};

}  // namespace game
