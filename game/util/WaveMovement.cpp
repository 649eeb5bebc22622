#include "game/util/WaveMovement.h"

#include <cmath>
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(WaveMovement)

void WaveMovement::Reflect(engine::Reflector<WaveMovement>& r) {
    r.Field("amplitude", &WaveMovement::amplitude).Field("frequency", &WaveMovement::frequency);
}

void WaveMovement::Update() {
    // In double: game time grows large, and float sine arguments lose their fraction.
    double phase = engine::Time::time() * frequency * 2.0 * static_cast<double>(engine::Mathf::PI);
    transform()->SetLocalPosition({0, amplitude * static_cast<float>(std::sin(phase)), 0});
}

}  // namespace game
