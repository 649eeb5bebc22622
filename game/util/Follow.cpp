/*
 * Moves its object to the target's position in LateUpdate, adding the offset measured in Start
 * when keepInitialOffset is set.
 */
#include "game/util/Follow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(Follow)

void Follow::Reflect(engine::Reflector<Follow>& r) {
    r.Field("target", &Follow::target).Field("keepInitialOffset", &Follow::keepInitialOffset);
}

void Follow::Start() {
    // Measured only here, so a target assigned later is followed with whatever offset is already
    // stored.
    if (engine::Transform* t = target.get())
        initialOffset = transform()->position() - t->position();
}

void Follow::LateUpdate() {
    engine::Transform* t = target.get();
    if (!t) {
        // The flag is never cleared, so a second loss of the target is silent.
        if (!warnedNoTarget_) {
            warnedNoTarget_ = true;
            engine::Log::Warning("Follow on '" + gameObject()->path() +
                                 "': no target (not set or destroyed), so it stays put");
        }
        return;
    }
    transform()->SetPosition(keepInitialOffset ? t->position() + initialOffset : t->position());
}

}  // namespace game
