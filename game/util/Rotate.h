// Turns its object steadily about the depth axis: one full turn every `period` seconds of
// game time (counter-clockwise for a positive period).
#pragma once
#include "engine/core/Component.h"

namespace game {

class Rotate : public engine::Component {
    ENGINE_CLASS(Rotate, engine::Component)
public:
    // Seconds per full turn.
    float period = 1;
    // Turns done so far.
    float angle = 0;

    static void Reflect(engine::Reflector<Rotate>& r);
    void Update() override;

private:
    bool warnedPeriod_ = false;
};

}  // namespace game
