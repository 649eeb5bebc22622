/*
 * Moves the camera once and keeps the drop in drop_, which GetCameraFollowOffset reports from then
 * on.
 */
#include "game/scenes/CableScene6.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"

namespace game {

ENGINE_REGISTER(CableScene6)

void CableScene6::Reflect(engine::Reflector<CableScene6>& r) {
    r.Method("ZoomOut", &CableScene6::ZoomOut);
}

void CableScene6::ZoomOut() {
    MainCamera* cam = MainCamera::instance();
    if (!cam) {
        engine::Log::Warning(DebugName() + ": no main camera to zoom out");
        return;
    }
    cam->SetScaleMultiplier(1);
    // Set only once a camera was found. A camera at y 2 goes to 1.5, with a follow offset of -0.5.
    drop_ = kDrop;
    engine::Vec3 p = cam->transform()->position();
    cam->transform()->SetPosition({p.x, p.y - kDrop, p.z});
}

}  // namespace game
