// The light switch sub-scene's camera move: once the hand is in, the view widens to the whole
// wall and drops a little, so the switch and the finger both show. A camera that follows a
// target would put itself back on the next frame; when it follows this script's object, the
// drop is kept as a follow offset.
#pragma once
#include "engine/core/Component.h"
#include "game/camera/ICameraFollowOffset.h"

namespace game {

class CableScene6 : public engine::Component, public ICameraFollowOffset {
    ENGINE_CLASS(CableScene6, engine::Component)
public:
    // How far the camera drops, world units.
    static constexpr float kDrop = 0.5f;

    // The camera's scaleMultiplier becomes 1 and the camera moves down by kDrop.
    void ZoomOut();

    static void Reflect(engine::Reflector<CableScene6>& r);
    engine::Vec3 GetCameraFollowOffset() const override { return {0, -drop_, 0}; }

private:
    float drop_ = 0;
};

}  // namespace game
