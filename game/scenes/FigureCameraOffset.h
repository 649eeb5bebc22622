// Hands the main camera the cameraFollowOffset of the interactive figure on the same object:
// the camera asks the followed object for an ICameraFollowOffset, and the figure itself is
// none. The opening's runner needs it for the view that falls behind.
#pragma once
#include "engine/core/Component.h"
#include "game/camera/ICameraFollowOffset.h"

namespace game {

class FigureCameraOffset : public engine::Component, public ICameraFollowOffset {
    ENGINE_CLASS(FigureCameraOffset, engine::Component)
public:
    // The figure's offset; zero without a figure on this object.
    engine::Vec3 GetCameraFollowOffset() const override;

    static void Reflect(engine::Reflector<FigureCameraOffset>&) {}
};

}  // namespace game
