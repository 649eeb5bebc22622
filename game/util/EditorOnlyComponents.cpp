/*
 * Registers the marker components with the engine; none adds behaviour of its own.
 */
#include "game/util/EditorOnlyComponents.h"

namespace game {

ENGINE_REGISTER(DisplaySpring)
ENGINE_REGISTER(DrawBoxCollider)
ENGINE_REGISTER(DrawCircleCollider)
ENGINE_REGISTER(DrawGizmo)
ENGINE_REGISTER(ShowScreenSize)
ENGINE_REGISTER(ExcludeInBuild)

}  // namespace game
