#include "game/core/Game.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/input/InputManager.h"
#include "game/localisation/FontManager.h"

namespace game {

ENGINE_REGISTER(Game)

namespace {
constexpr int kTargetFrameRate = 60;
}

void Game::Reflect(engine::Reflector<Game>& r) {
    // Runs right after the input pass, so every reader in the frame sees this frame's
    // realDeltaTime.
    r.Field("guiCamera", &Game::guiCamera).ExecutionOrder(-900);
}

Game* Game::instance() {
    return instance_.get();
}
FontManager* Game::fontManager() {
    return fontManager_.get();
}

InputManager* Game::input() {
    return input_.get();
}
bool Game::isQuitting() {
    return engine::Application::isQuitting();
}
float Game::realDeltaTime() {
    return realDeltaTime_;
}
engine::PlatformKind Game::platform() {
    return engine::Platform::kind();
}

bool Game::platformIsStandalone() {
    switch (platform()) {
        case engine::PlatformKind::LinuxPlayer:
        case engine::PlatformKind::WindowsPlayer:
        case engine::PlatformKind::OSXPlayer:
            return true;
        default:
            return false;
    }
}

bool Game::useMouseInput() {
    return engine::Input::mousePresent();
}

void Game::Awake() {
    Game* existing = instance_.get();
    if (existing && existing != this) {
        // Deactivated at once, so the newcomer's input manager and frame clock never run
        // (a second clock would tick twice in a frame); it goes at the end of the frame.
        gameObject()->SetActive(false);
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    realDeltaTime_ = 0;
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
    // Inactive ones too: the manager may sit on a child that wakes after this object.
    input_ = engine::FindObjectOfType<InputManager>(true);
    fontManager_ = engine::FindObjectOfType<FontManager>(true);
}

void Game::Update() {
    double now = engine::Time::realtimeSinceStartup();
    realDeltaTime_ = static_cast<float>(now - lastRealTimeSinceStartup);
    lastRealTimeSinceStartup = now;
}

}  // namespace game
