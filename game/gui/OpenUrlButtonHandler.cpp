/*
 * Puts a confirmation box in front of a link. Open passes the box its texts and a callback; the
 * callback opens the address and quits the game only if OpenURL reports success and the platform
 * is standalone.
 */
#include "game/gui/OpenUrlButtonHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Platform.h"
#include "game/core/Game.h"

namespace game {

ENGINE_REGISTER(OpenUrlButtonHandler)

void OpenUrlButtonHandler::Reflect(engine::Reflector<OpenUrlButtonHandler>& r) {
    r.Field("url", &OpenUrlButtonHandler::url)
        .Field("mainText", &OpenUrlButtonHandler::mainText)
        .Field("smallText", &OpenUrlButtonHandler::smallText)
        .Field("mainTextLocalized", &OpenUrlButtonHandler::mainTextLocalized)
        .Field("smallTextLocalized", &OpenUrlButtonHandler::smallTextLocalized)
        .Field("target", &OpenUrlButtonHandler::target)
        .Method("Open", &OpenUrlButtonHandler::Open);
}

void OpenUrlButtonHandler::Open() {
    ConfirmDialog* box = target.get();
    if (!box) {
        // Without a box there is no way to ask, so the link is not opened at all.
        engine::Log::Error("OpenUrlButtonHandler on '" + gameObject()->path() +
                           "': no target dialog set");
        return;
    }
    // The callback holds its own copy and does not capture this, so it still works if url changes
    // or this component is destroyed before the player answers.
    std::string address = url;
    box->OpenDialog(mainText, mainTextLocalized, smallText, smallTextLocalized,
                    [address] {
                        // A refused or failed link leaves the game running.
                        if (engine::Platform::OpenURL(address) && Game::platformIsStandalone())
                            engine::Platform::Quit();
                    },
                    {});
}

}  // namespace game
