/*
 * Moves its object along x, in LateUpdate, to the multiple of step nearest the main camera.
 */
#include "game/scenes/EndlessFloor.h"

#include <cmath>
#include "engine/core/Transform.h"
#include "engine/data/FieldRange.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"

namespace game {

ENGINE_REGISTER(EndlessFloor)

void EndlessFloor::Reflect(engine::Reflector<EndlessFloor>& r) {
    r.Field("step", &EndlessFloor::step, engine::FieldRange::Positive());
}

void EndlessFloor::LateUpdate() {
    MainCamera* cam = MainCamera::instance();
    if (!cam) return;
    engine::Vec3 at = transform()->position();
    // With step 25, a camera at x 40 gives round(1.6) * 25 = 50.
    at.x = std::round(cam->transform()->position().x / step) * step;
    transform()->SetPosition(at);
}

}  // namespace game
