/*
 * Registers the component and exposes its two references to scene data by name.
 */
#include "game/props/Chain.h"

#include "engine/data/FieldTraits.h"
#include "game/characters/InteractiveObject.h"

namespace game {

ENGINE_REGISTER(Chain)

void Chain::Reflect(engine::Reflector<Chain>& r) {
    r.Field("singlePlayer", &Chain::singlePlayer).Field("loop", &Chain::loop);
}

}  // namespace game
