// The level menu, which is also the pause menu: the story stands still (time 0, clock off,
// input off, music muted) while the player picks a level or resumes. Five fingers held for
// two seconds, or right Shift + D, toggle the hidden debug menu.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/gui/ConfirmDialog.h"
#include "game/gui/GUIState.h"

namespace game {

class GUILevels : public GUIState {
    ENGINE_CLASS(GUILevels, GUIState)
public:
    static constexpr int kDebugTouchCount = 5;
    static constexpr float kDebugHoldSeconds = 2;

    engine::Ref<engine::GameObject> resumeButton;
    engine::Ref<engine::GameObject> debugMenu;
    engine::Ref<ConfirmDialog> confirmDialog;
    float debugTouchActive = 0;
    bool waitForTouchRelease = false;

    static void Reflect(engine::Reflector<GUILevels>& r);
    void OnEnterState() override;
    void Update() override;

private:
    void ToggleDebugMenu();
};

}  // namespace game
