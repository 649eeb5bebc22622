#include "game/props/BreakFreeEvent.h"

#include "engine/core/Ref.h"
#include "engine/data/FieldTraits.h"
#include "game/input/JointBreakEvent.h"
#include "game/input/PhysicsGrabObject.h"

namespace game {

ENGINE_REGISTER(BreakFreeEvent)

void BreakFreeEvent::Reflect(engine::Reflector<BreakFreeEvent>& r) {
    r.Field("onBreakFree", &BreakFreeEvent::onBreakFree);
}

void BreakFreeEvent::OnGrabObject(PhysicsGrabObject* obj) {
    // The grab's own break watcher tells of the break; it lives exactly as long as this one
    // grab (the release destroys it), so the listener never needs removing and never hears
    // a later grab. Without a break force on the body there is no watcher and no break.
    JointBreakEvent* watcher = obj ? obj->jointBreak.get() : nullptr;
    if (!watcher) return;
    engine::Ref<BreakFreeEvent> self = this;
    watcher->onBreak.AddListener([self] {
        if (BreakFreeEvent* e = self.get(); e && e->isActiveAndEnabled()) e->onBreakFree.Invoke();
    });
}

}  // namespace game
