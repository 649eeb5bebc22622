// The play screen: the story runs (frame clock on, time at 1, input as play left it, the
// music on), with a pause button where the sub-scene wants one; Escape pauses.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/gui/GUIState.h"

namespace game {

class GUIPlay : public GUIState {
    ENGINE_CLASS(GUIPlay, GUIState)
public:
    // The input switch as it was when play was left; given back on return.
    bool ingameInput = true;
    engine::Ref<engine::GameObject> pauseButton;

    // Opens the level menu (the pause button's click).
    void OnPause();

    static void Reflect(engine::Reflector<GUIPlay>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void Update() override;
    void LateUpdate() override;
};

}  // namespace game
