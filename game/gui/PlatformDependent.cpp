/*
 * Checks once, in Awake, whether the current platform is listed, and destroys the target
 * component, or the whole object if none is set, when the mode rules it out.
 */
#include "game/gui/PlatformDependent.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/data/FieldTraits.h"
#include "game/core/Game.h"

namespace game {

ENGINE_REGISTER(PlatformDependent)

void PlatformDependent::Reflect(engine::Reflector<PlatformDependent>& r) {
    r.Field("mode", &PlatformDependent::mode)
        .Field("platforms", &PlatformDependent::platforms)
        .Field("targetComponent", &PlatformDependent::targetComponent);
}

void PlatformDependent::Awake() {
    bool listed = std::find(platforms.begin(), platforms.end(), Game::platform()) != platforms.end();
    // An empty list removes the element everywhere under IncludeIn and keeps it everywhere under
    // ExcludeIn.
    bool remove = mode == PlatformDependentMode::IncludeIn ? !listed : listed;
    if (!remove) return;
    if (engine::Component* c = targetComponent.get())
        engine::Destroy(c);
    else
        engine::Destroy(gameObject());
}

}  // namespace game
