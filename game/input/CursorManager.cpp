#include "game/input/CursorManager.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/MainCamera.h"
#include "game/core/Game.h"
#include "game/input/CursorImages.h"
#include "game/input/PointerManager.h"

namespace game {

ENGINE_REGISTER(CursorManager)

void CursorManager::Reflect(engine::Reflector<CursorManager>& r) {
    r.Field("cursorPoint", &CursorManager::cursorPoint)
        .Field("cursorDefault", &CursorManager::cursorDefault)
        .Field("cursorPrepareGrab", &CursorManager::cursorPrepareGrab)
        .Field("cursorGrab", &CursorManager::cursorGrab)
        .Field("cursorPointInvert", &CursorManager::cursorPointInvert)
        .Field("cursorDefaultInvert", &CursorManager::cursorDefaultInvert)
        .Field("cursorPrepareGrabInvert", &CursorManager::cursorPrepareGrabInvert)
        .Field("cursorGrabInvert", &CursorManager::cursorGrabInvert)
        .Field("hotspot", &CursorManager::hotspot)
        .Field("cursorMode", &CursorManager::cursorMode)
        // After every other late update: the rectangle tests of the frame set mouseOver and
        // the grab layer makes its grabs before the pointer's state is read.
        .ExecutionOrder(2000);
}

engine::SpriteRef CursorManager::WantedCursor() const {
    if (!Game::useMouseInput()) return nullptr;
    const bool normal = !MainCamera::instance() || !MainCamera::isInverted();
    if (PointerManager::IsPointing(engine::Input::mousePosition()))
        return normal ? cursorPoint : cursorPointInvert;
    if (PointerManager::IsGrabbing()) return normal ? cursorGrab : cursorGrabInvert;
    if (PointerManager::IsPreparingGrab())
        return normal ? cursorPrepareGrab : cursorPrepareGrabInvert;
    return normal ? cursorDefault : cursorDefaultInvert;
}

void CursorManager::LateUpdate() {
    // Without a mouse the wanted cursor is none, which is what was set at first: so the
    // cursor of a touch screen is never touched.
    SetCursor(WantedCursor());
    PlaceSoftwareCursor();
}

void CursorManager::SetCursor(const engine::SpriteRef& newCursor) {
    if (newCursor == cursor) return;
    cursor = newCursor;
    // The Windows player draws the cursor itself, and keeps doing so.
    if (Game::platform() == engine::PlatformKind::WindowsPlayer)
        cursorMode = engine::CursorMode::ForceSoftware;
    engine::InputSystem::current().cursor().Set(CursorImageOf(cursor), hotspot, cursorMode);
}

void CursorManager::OnDisable() {
    if (engine::SpriteRenderer* r = software_.get()) r->SetEnabled(false);
}

}  // namespace game
