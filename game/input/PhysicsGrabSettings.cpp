/*
 * Ties each designer-set field of the grab settings to the name it is reflected under; a field
 * left out is not exposed here.
 */
#include "game/input/PhysicsGrabSettings.h"

#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(PhysicsGrabSettings)

void PhysicsGrabSettings::Reflect(engine::Reflector<PhysicsGrabSettings>& r) {
    r.Field("ignore", &PhysicsGrabSettings::ignore)
        .Field("breakForce", &PhysicsGrabSettings::breakForce)
        .Field("noHorizontalForce", &PhysicsGrabSettings::noHorizontalForce)
        .Field("grabSound", &PhysicsGrabSettings::grabSound);
}

}  // namespace game
