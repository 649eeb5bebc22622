/*
 * Gives static access to the GUI's state machine and loading display through the instance that
 * Awake stores. Until then ShowLoading does nothing and machine returns null.
 */
#include "game/gui/GameGUI.h"

#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(GameGUI)

void GameGUI::Reflect(engine::Reflector<GameGUI>& r) {
    r.Field("loading", &GameGUI::loading);
}

void GameGUI::Awake() {
    // Has to come before ShowLoading, which finds the loading display through this instance.
    instance_ = this;
    fsm = GetComponent<ObjectFSM>();
    ShowLoading(false);
}

void GameGUI::ShowLoading(bool show) {
    GameGUI* gui = instance();
    if (!gui) return;
    engine::GameObject* l = gui->loading.get();
    if (l && l->activeSelf() != show) l->SetActive(show);
}

ObjectFSM* GameGUI::machine() {
    GameGUI* gui = instance();
    return gui ? gui->fsm.get() : nullptr;
}

}  // namespace game
