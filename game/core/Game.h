// The one global game object: it publishes the input manager, the real time between
// frames, the platform and whether a mouse is used. It lives on the game template that
// EnsureGameInstance instantiates; a second Game removes itself on creation.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/PlatformKind.h"

namespace engine {
class Camera;
}

namespace game {

class FontManager;
class InputManager;

class Game : public engine::Component {
    ENGINE_CLASS(Game, engine::Component)
public:
    // Real time since start-up at this Game's latest per-frame update.
    double lastRealTimeSinceStartup = 0;
    // Designer-set: the camera that draws the user-interface canvases.
    engine::Ref<engine::Camera> guiCamera;

    // The live Game, or null.
    static Game* instance();
    // The input manager of the loaded objects, found once when the Game is created.
    static InputManager* input();
    // The font manager of the loaded objects, found once when the Game is created (null
    // without one: labels then keep the default font).
    static FontManager* fontManager();
    // True once the engine has announced that the application quits.
    static bool isQuitting();
    // Real seconds between the two latest per-frame updates of the Game.
    static float realDeltaTime();
    // The platform the game runs on, as the engine reports it.
    static engine::PlatformKind platform();
    // True on the Linux, Windows and macOS desktop players.
    static bool platformIsStandalone();
    // True when the engine reports a mouse.
    static bool useMouseInput();

    static void Reflect(engine::Reflector<Game>& r);

    void Awake() override;
    void Update() override;

private:
    static inline engine::Ref<Game> instance_;
    static inline engine::Ref<InputManager> input_;
    static inline engine::Ref<FontManager> fontManager_;
    static inline float realDeltaTime_ = 0;
};

}  // namespace game
