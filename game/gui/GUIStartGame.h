// The start screen: shows the loading display, loads the story scene afresh beside the
// global objects and jumps to the level to play (the one asked for, else the stored
// progress); a finished story opens the level menu instead.
#pragma once
#include <string>
#include "engine/core/Routine.h"
#include "game/gui/GUIState.h"

namespace game {

class GUIStartGame : public GUIState {
    ENGINE_CLASS(GUIStartGame, GUIState)
public:
    // The level the next start goes to; -1: the stored progress.
    static inline int sceneIdToLoad = -1;
    std::string sceneName = "scene";

    static void Reflect(engine::Reflector<GUIStartGame>& r);
    void OnEnterState() override;
    void OnExitState() override;

private:
    engine::Routine StartSequence();
};

}  // namespace game
