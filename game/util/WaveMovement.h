// Bobs its object up and down about its parent: local position (0, amplitude ×
// sin(2π × frequency × game time), 0).
#pragma once
#include "engine/core/Component.h"

namespace game {

class WaveMovement : public engine::Component {
    ENGINE_CLASS(WaveMovement, engine::Component)
public:
    float amplitude = 1;
    // Oscillations per second.
    float frequency = 1;

    static void Reflect(engine::Reflector<WaveMovement>& r);
    void Update() override;
};

}  // namespace game
