// The camera that draws the background behind the letterbox bars: it is on only while the
// main camera's picture is cut (or while there is no main camera at all).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace game {

class BackgroundCamera : public engine::Component {
    ENGINE_CLASS(BackgroundCamera, engine::Component)
public:
    engine::Ref<engine::Camera> cam;

    static void Reflect(engine::Reflector<BackgroundCamera>& r);
    void Awake() override;
    void Update() override;

private:
    bool warnedNoConstrainer_ = false;
};

}  // namespace game
