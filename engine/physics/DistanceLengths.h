// Sets the lengths of a Box2D distance joint (what the spring and distance joints are made
// of) and wakes its bodies. Box2D clamps each length setter to the other bounds, so the
// bounds are widened first and the wanted values then pass through.
#pragma once
#include <box2d/box2d.h>

namespace engine {

inline void SetDistanceLengths(b2DistanceJoint* j, float length, float minLength, float maxLength) {
    j->SetMinLength(b2_linearSlop);
    j->SetMaxLength(b2_maxFloat);
    j->SetLength(length);
    j->SetMaxLength(maxLength);
    j->SetMinLength(minLength);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

}  // namespace engine
