/*
 * Fills an empty plugTransform with the object's own transform in Awake and keeps one already set.
 */
#include "game/props/PlugSocket.h"

#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(PlugSocket)

void PlugSocket::Reflect(engine::Reflector<PlugSocket>& r) {
    r.Field("plugTransform", &PlugSocket::plugTransform);
}

void PlugSocket::Awake() {
    if (!plugTransform) plugTransform = transform();
}

}  // namespace game
