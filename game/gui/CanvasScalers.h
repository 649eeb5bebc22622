// Canvases sized for the device: drawn through the GUI camera, and scaled by the screen's
// pixel height and its physical size (a phone shows the designed size at 768 pixels high,
// a big screen a little over half of it per 640 pixels).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class AutoCanvasCamera : public engine::Component {
    ENGINE_CLASS(AutoCanvasCamera, engine::Component)
public:
    engine::Ref<engine::ui::Canvas> canvas;
    static void Reflect(engine::Reflector<AutoCanvasCamera>& r);
    void Start() override;
};

class AutoCanvasScale : public engine::Component {
    ENGINE_CLASS(AutoCanvasScale, engine::Component)
public:
    static constexpr float kSmallScreenHeight = 768;
    static constexpr float kBigScreenHeight = 640;

    engine::Ref<engine::ui::Canvas> canvas;
    // The scale factor for a picture `pixelHeight` high on a small or a big screen.
    static float ScaleFor(float pixelHeight, bool smallScreen);

    static void Reflect(engine::Reflector<AutoCanvasScale>& r);
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
