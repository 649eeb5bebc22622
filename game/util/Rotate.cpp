/*
 * Adds each frame's share of a turn to a running total and sets the rotation from it, overwriting
 * rotation set elsewhere.
 */
#include "game/util/Rotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(Rotate)

void Rotate::Reflect(engine::Reflector<Rotate>& r) {
    r.Field("period", &Rotate::period).Field("angle", &Rotate::angle);
}

void Rotate::Update() {
    if (period == 0) {
        if (!warnedPeriod_) {
            warnedPeriod_ = true;
            engine::Log::Warning("Rotate on '" + gameObject()->path() +
                                 "': period is 0 seconds per turn, so it does not turn");
        }
        return;
    }
    // With a period of 4 and a frame of 0.02 s, angle grows by 0.005 turns, or 1.8 degrees.
    angle += engine::Time::deltaTime() / period;
    transform()->SetRotation(angle * 360.0f);
}

}  // namespace game
