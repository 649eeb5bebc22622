// Sets the lengths of a Box2D distance joint (what the spring and distance joints are made
// of) and wakes its bodies. Box2D clamps each length setter to the other bounds, so the
// bounds are widened first and the wanted values then pass through.
#pragma once
#include <box2d/box2d.h>
#include "engine/physics/PhysicsLimits.h"

namespace engine {

// The upper bound of a joint that is free to stretch (a spring): beyond any two points of
// the world (each coordinate within kMaxWorldCoordinate), yet finite. Box2D turns the room
// left to the bound into a velocity bias (room ÷ step); from b2_maxFloat that is infinite,
// and where neither body can move (a kinematic finger holding a body that turned static,
// or one that fell back to the world) its zero mass times that infinity is NaN, which the
// solver writes into both bodies — the world's ground body among them.
inline constexpr float kFreeMaxLength = static_cast<float>(4 * kMaxWorldCoordinate);

inline void SetDistanceLengths(b2DistanceJoint* j, float length, float minLength, float maxLength) {
    j->SetMinLength(b2_linearSlop);
    j->SetMaxLength(kFreeMaxLength);
    j->SetLength(length);
    j->SetMaxLength(maxLength);
    j->SetMinLength(minLength);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

}  // namespace engine
