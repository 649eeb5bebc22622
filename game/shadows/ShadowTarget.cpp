/*
 * Registers the floor marker, which has no fields to reflect.
 */
#include "game/shadows/ShadowTarget.h"

#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(ShadowTarget)

void ShadowTarget::Reflect(engine::Reflector<ShadowTarget>&) {}

}  // namespace game
