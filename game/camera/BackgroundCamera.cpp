/*
 * Switches its camera on and off each frame from the main camera's constrained state; with no main
 * camera it stays on.
 */
#include "game/camera/BackgroundCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/camera/ConstrainAspect.h"
#include "game/camera/MainCamera.h"

namespace game {

ENGINE_REGISTER(BackgroundCamera)

void BackgroundCamera::Reflect(engine::Reflector<BackgroundCamera>&) {}

void BackgroundCamera::Awake() {
    cam = GetComponent<engine::Camera>();
}

void BackgroundCamera::Update() {
    engine::Camera* c = cam.get();
    if (!c) return;
    bool draw = true;
    if (MainCamera* main = MainCamera::instance()) {
        ConstrainAspect* constrainer = main->constrainer.get();
        // The flag keeps this to one error per component, although the check runs every frame.
        if (!constrainer && !warnedNoConstrainer_) {
            warnedNoConstrainer_ = true;
            engine::Log::Error(
                "BackgroundCamera on '" + gameObject()->path() +
                "': the main camera has no ConstrainAspect, so the background stays off");
        }
        draw = constrainer && constrainer->isConstrained();
    }
    // Only the camera is switched, not this component, so Update keeps running and can turn it on
    // again.
    if (c->enabled() != draw) c->SetEnabled(draw);
}

}  // namespace game
