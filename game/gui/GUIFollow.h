// Pins an element of a canvas to a moving point of the world (a speech bubble above a
// figure): its chosen anchors follow the point's place in the main camera's picture,
// clamped to the picture's edges.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

class GUIFollow : public engine::Component {
    ENGINE_CLASS(GUIFollow, engine::Component)
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Camera> cam;  // the main camera when unset
    bool followTop = false;
    bool followBottom = false;
    bool followLeft = false;
    bool followRight = false;

    void Follow();

    static void Reflect(engine::Reflector<GUIFollow>& r);
    void OnEnable() override { Follow(); }
    void LateUpdate() override { Follow(); }
};

}  // namespace game
