/*
 * Opens a confirmation box whose callback quits the game; without a box it logs an error and the
 * game goes on.
 */
#include "game/gui/QuitButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/platform/Platform.h"

namespace game {

ENGINE_REGISTER(QuitButton)

void QuitButton::Reflect(engine::Reflector<QuitButton>& r) {
    r.Field("confirmDialog", &QuitButton::confirmDialog).Method("Quit", &QuitButton::Quit);
}

void QuitButton::Quit() {
    ConfirmDialog* box = confirmDialog.get();
    if (!box) {
        engine::Log::Error("QuitButton on '" + gameObject()->path() + "': no confirmDialog set");
        return;
    }
    // The true after the main text marks it as localized, so it is a key, not the wording shown.
    box->OpenDialog("menu_popup_quit?", true, "", true, [] { engine::Platform::Quit(); }, {});
}

}  // namespace game
