// A screen of the GUI machine. Entering any screen lets go of every touch, so a finger on
// the pause button never turns into a drag in the story.
#pragma once
#include "game/core/ObjectFSMState.h"

namespace game {

class GUIState : public ObjectFSMState {
    ENGINE_CLASS(GUIState, ObjectFSMState)
public:
    void OnEnterState() override;
};

// A plain screen without behaviour of its own.
class GUIReset : public GUIState {
    ENGINE_CLASS(GUIReset, GUIState)
};

// The credits screen: Escape goes back to the level menu.
class GUICredits : public engine::Component {
    ENGINE_CLASS(GUICredits, engine::Component)
public:
    void Update() override;
};

}  // namespace game
