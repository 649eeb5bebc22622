/*
 * Sizes its camera every frame from the screen's pixel height and dpi, and relates that size to
 * the main camera's for scaling particles.
 */
#include "game/camera/FeedbackCam.h"

#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"
#include "game/camera/ScreenManager.h"

namespace game {

ENGINE_REGISTER(FeedbackCam)

void FeedbackCam::Reflect(engine::Reflector<FeedbackCam>& r) {
    r.Field("scale", &FeedbackCam::scale)
        .Field("particleToScreenScale", &FeedbackCam::particleToScreenScale);
}

void FeedbackCam::Awake() {
    cam = GetComponent<engine::Camera>();
}

void FeedbackCam::Update() {
    RefreshSize();
}

void FeedbackCam::RefreshSize() {
    engine::Camera* c = cam.get();
    if (!c) return;
    float screenHeight = static_cast<float>(ScreenManager::screenSize().height);
    // 1200 pixels at 200 dpi are 6 inches, which at scale 6 gives a size of 1.
    c->orthographicSize = screenHeight / ScreenManager::physicalDpi() / scale;
}

float FeedbackCam::particleScale() const {
    engine::Camera* own = cam.get();
    if (!own) return particleToScreenScale;
    MainCamera* main = MainCamera::instance();
    engine::Camera* mainCam = main ? main->cam.get() : nullptr;
    if (!mainCam || mainCam->orthographicSize == 0) return particleToScreenScale;
    // Dividing by sceneScale undoes the factor MainCamera::RefreshSize put in: own size 1, main
    // size 4 and scene scale 2 give 0.1 × (1 / 2) = 0.05.
    return particleToScreenScale *
           (own->orthographicSize / (mainCam->orthographicSize / main->sceneScale()));
}

}  // namespace game
