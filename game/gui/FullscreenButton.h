// The full-screen switch: "enter" on a windowed desktop game, "exit" on a full-screen web
// page (where the browser's own key cannot be relied on).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class FullscreenButton : public engine::Component {
    ENGINE_CLASS(FullscreenButton, engine::Component)
public:
    static constexpr int kWindowWidth = 800;
    static constexpr int kWindowHeight = 500;

    engine::Ref<engine::GameObject> enterFullscreenButton;
    engine::Ref<engine::GameObject> exitFullscreenButton;

    static bool useFullscreenEnterButton();
    static bool useFullscreenExitButton();
    void SetFullscreen(bool fullscreen);

    static void Reflect(engine::Reflector<FullscreenButton>& r);
    void Update() override;
};

}  // namespace game
