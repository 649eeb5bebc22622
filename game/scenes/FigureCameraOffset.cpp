/*
 * Looks the figure up at each call and keeps no copy, so a changed offset is seen at the next
 * call.
 */
#include "game/scenes/FigureCameraOffset.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "game/characters/InteractiveObject.h"

namespace game {

ENGINE_REGISTER(FigureCameraOffset)

engine::Vec3 FigureCameraOffset::GetCameraFollowOffset() const {
    const auto* figure = gameObject()->GetComponent<InteractiveObject>();
    return figure ? figure->cameraFollowOffset : engine::Vec3{0, 0, 0};
}

}  // namespace game
