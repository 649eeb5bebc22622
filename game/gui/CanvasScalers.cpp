/*
 * Two independent components for a Canvas on their own object. One binds it to the GUI camera
 * once, at Start; the other sets its scale anew in each LateUpdate, so a resized window or a
 * changed camera is picked up without any event.
 */
#include "game/gui/CanvasScalers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Camera.h"
#include "game/camera/ScreenManager.h"
#include "game/core/Game.h"

namespace game {

ENGINE_REGISTER(AutoCanvasCamera)
ENGINE_REGISTER(AutoCanvasScale)

void AutoCanvasCamera::Reflect(engine::Reflector<AutoCanvasCamera>&) {}

void AutoCanvasCamera::Start() {
    canvas = GetComponent<engine::ui::Canvas>();
    engine::ui::Canvas* c = canvas.get();
    if (!c) {
        engine::Log::Error("AutoCanvasCamera on '" + gameObject()->path() +
                           "': no Canvas on the same object");
        return;
    }
    c->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
    if (Game* game = Game::instance()) c->worldCamera = game->guiCamera;
}

void AutoCanvasScale::Reflect(engine::Reflector<AutoCanvasScale>& r) {
    // Also while the scene is edited, so designers see the adapted layout: it simply runs.
    (void)r;
}

void AutoCanvasScale::Awake() {
    canvas = GetComponent<engine::ui::Canvas>();
}

// A small screen 1536 pixels high gives 1536 / 768 = 2 times smallScreenScale; a big one 1280 high
// gives 1280 / 640 = 2 times bigScreenScale.
float AutoCanvasScale::ScaleFor(float pixelHeight, bool smallScreen) {
    return smallScreen ? pixelHeight / kSmallScreenHeight * ScreenManager::smallScreenScale()
                       : pixelHeight / kBigScreenHeight * ScreenManager::bigScreenScale();
}

void AutoCanvasScale::LateUpdate() {
    engine::ui::Canvas* c = canvas.get();
    if (!c) return;
    // The canvas's camera decides the height when it has one; until then the whole screen does.
    engine::Camera* cam = c->worldCamera.get();
    float h = cam ? static_cast<float>(cam->pixelHeight())
                  : static_cast<float>(ScreenManager::screenSize().height);
    // With no height yet the last scale stays, rather than dropping to 0.
    if (h <= 0) return;
    c->scaleFactor = ScaleFor(h, ScreenManager::IsSmallScreen());
}

}  // namespace game
