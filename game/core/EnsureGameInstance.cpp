/*
 * On waking, queues its own object's removal, then instantiates gameTemplate unless
 * Game::instance() already finds a Game.
 */
#include "game/core/EnsureGameInstance.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldTraits.h"
#include "game/core/Game.h"

namespace game {

ENGINE_REGISTER(EnsureGameInstance)

void EnsureGameInstance::Reflect(engine::Reflector<EnsureGameInstance>& r) {
    r.Field("gameTemplate", &EnsureGameInstance::gameTemplate);
}

void EnsureGameInstance::Awake() {
    // Gone at the end of the frame whatever happens below.
    engine::Destroy(gameObject());
    if (Game::instance()) return;
    // Checked only when a Game is needed, so an unset template goes unnoticed while one already
    // exists.
    if (!gameTemplate.isSet())
        throw engine::Error("EnsureGameInstance on '" + gameObject()->path() +
                            "': gameTemplate is not set, so no Game can be made");
    engine::Instantiate(gameTemplate);
}

}  // namespace game
