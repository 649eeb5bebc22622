// The camera of the touch-feedback particles: its view is a fixed number of inches high, so
// the particles have the same physical size on every device.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace game {

class FeedbackCam : public engine::Component {
    ENGINE_CLASS(FeedbackCam, engine::Component)
public:
    // The orthographic size is the screen height in inches ÷ scale.
    float scale = 6;
    float particleToScreenScale = 0.1f;
    engine::Ref<engine::Camera> cam;

    static void Reflect(engine::Reflector<FeedbackCam>& r);

    // particleToScreenScale × how much larger this view is than the main camera's at scene
    // scale 1; without a main camera the two count as equal.
    float particleScale() const;
    void RefreshSize();

    void Awake() override;
    void Update() override;
};

}  // namespace game
