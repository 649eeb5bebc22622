/*
 * Destroys this component, not its object, as soon as it wakes; it has no fields to load.
 */
#include "game/joints/FollowConnectedInEditor.h"

#include "engine/core/Runtime.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(FollowConnectedInEditor)

void FollowConnectedInEditor::Reflect(engine::Reflector<FollowConnectedInEditor>&) {}

void FollowConnectedInEditor::Awake() {
    engine::Destroy(this);
}

}  // namespace game
