// Implemented by components whose object the main camera follows with an offset (the
// interactive figures' cameraFollowOffset): the camera adds it to the target's position.
#pragma once
#include "engine/core/Vector.h"

namespace game {

class ICameraFollowOffset {
public:
    virtual ~ICameraFollowOffset() = default;
    virtual engine::Vec3 GetCameraFollowOffset() const = 0;
};

}  // namespace game
