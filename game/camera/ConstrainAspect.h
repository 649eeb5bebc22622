// Keeps the main camera's picture within two aspect ratios: a screen taller than the tall
// limit gets bars above and below, one wider than the wide limit bars left and right. The
// limits are looser on small screens. Reports whether the picture is cut.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace game {

class ConstrainAspect : public engine::Component {
    ENGINE_CLASS(ConstrainAspect, engine::Component)
public:
    // Width ÷ height. A big screen narrower than `max` is cut to it, one wider than `min`
    // too; the *Small limits are those of small screens.
    float max = 4.0f / 3.0f;
    float maxSmall = 1.5f;
    float min = 16.0f / 9.0f;
    float minSmall = 2.3f;

    static void Reflect(engine::Reflector<ConstrainAspect>& r);

    // The camera on the same object, fetched on first use.
    engine::Camera* camera();
    // The viewport is smaller than the screen.
    bool isConstrained() const { return isConstrained_; }
    void UpdateConstrained();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Camera> camera_;
    bool isConstrained_ = false;
    engine::EventId resolutionListener_ = 0;
};

}  // namespace game
