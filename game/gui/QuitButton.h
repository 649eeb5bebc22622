// Asks "Quit the game?" and quits when the player says yes.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gui/ConfirmDialog.h"

namespace game {

class QuitButton : public engine::Component {
    ENGINE_CLASS(QuitButton, engine::Component)
public:
    engine::Ref<ConfirmDialog> confirmDialog;
    void Quit();
    static void Reflect(engine::Reflector<QuitButton>& r);
};

}  // namespace game
