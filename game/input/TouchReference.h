// One tracked touch, or the held left mouse button (finger id -1), for its whole life:
// where it started and is now, how far and how long it has moved, and whether it has ended
// or must be ignored. The input manager makes and updates it; consumers share it.
#pragma once
#include <memory>
#include "engine/core/Vector.h"

namespace game {

struct TouchReference {
    // The engine's finger id; -1 for the mouse.
    int fingerId = 0;
    engine::Vec2 startPosition;
    // Game time at the start.
    double startTime = 0;
    // Movement during the latest update pass.
    engine::Vec2 deltaPosition;
    // Sum of every deltaPosition since the start (position minus start position).
    engine::Vec2 overallDeltaPosition;
    // Frame time of the latest update pass.
    float deltaTime = 0;
    float overallDeltaTime = 0;
    engine::Vec2 position;
    // From the start until the first update pass of this touch.
    bool justStarted = false;
    bool ended = false;
    // Every consumer treats this touch as absent.
    bool ignoreInput = false;

    // Pixels per second since the start, in game time; zero while no game time has passed.
    engine::Vec2 overallSpeed() const;
};

using TouchReferencePtr = std::shared_ptr<TouchReference>;

}  // namespace game
