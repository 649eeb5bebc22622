/*
 * Shows the button that fits the platform and the window's present state, and carries out the
 * switch when it is pressed. Standalone builds offer entering fullscreen, WebGL offers leaving it.
 */
#include "game/gui/FullscreenButton.h"

#include "engine/data/FieldTraits.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "game/core/Game.h"

namespace game {

ENGINE_REGISTER(FullscreenButton)

void FullscreenButton::Reflect(engine::Reflector<FullscreenButton>& r) {
    r.Field("enterFullscreenButton", &FullscreenButton::enterFullscreenButton)
        .Field("exitFullscreenButton", &FullscreenButton::exitFullscreenButton)
        .Method("SetFullscreen", &FullscreenButton::SetFullscreen);
}

bool FullscreenButton::useFullscreenEnterButton() {
    return Game::platformIsStandalone();
}

bool FullscreenButton::useFullscreenExitButton() {
    return Game::platform() == engine::PlatformKind::WebGLPlayer;
}

// Polled each frame, so the buttons also follow a change that did not come through SetFullscreen.
void FullscreenButton::Update() {
    engine::Window* window = engine::Window::current();
    bool fullscreen = window && window->fullscreen();
    if (engine::GameObject* exit = exitFullscreenButton.get())
        exit->SetActive(useFullscreenExitButton() && fullscreen);
    // Without a window `fullscreen` is false, so the window is tested too; otherwise a button that
    // can do nothing would show.
    if (engine::GameObject* enter = enterFullscreenButton.get())
        enter->SetActive(useFullscreenEnterButton() && window && !fullscreen);
}

void FullscreenButton::SetFullscreen(bool fullscreen) {
    engine::Window* window = engine::Window::current();
    if (!window) return;
    window->SetFullscreen(fullscreen);
    // The fixed size is applied only on leaving, after the window has been told to drop
    // fullscreen.
    if (!fullscreen) window->SetSize(kWindowWidth, kWindowHeight);
}

}  // namespace game
