/*
 * Swaps a hinge's limits between one fixed angle and the pair read in Awake. Creation, enabling,
 * disabling and script calls all go through UpdateLock, which decides from the enabled flag alone.
 */
#include "game/joints/LockHinge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(LockHinge)

void LockHinge::Reflect(engine::Reflector<LockHinge>& r) {
    r.Field("lockedAngle", &LockHinge::lockedAngle).Method("UpdateLock", &LockHinge::UpdateLock);
}

void LockHinge::Awake() {
    hinge_ = GetComponent<engine::HingeJoint2D>();
    if (!hinge_) {
        engine::Log::Error("LockHinge on '" + gameObject()->path() +
                           "' has no HingeJoint2D on its object: nothing to lock");
        return;
    }
    // Read before UpdateLock overwrites the hinge's limits; read afterwards, both could come back
    // as lockedAngle.
    limitMin = hinge_->limits().min;
    limitMax = hinge_->limits().max;
    UpdateLock();
}

void LockHinge::OnEnable() {
    UpdateLock();
}
void LockHinge::OnDisable() {
    UpdateLock();
}

void LockHinge::UpdateLock() {
    engine::HingeJoint2D* h = hinge_.get();
    if (!h) return;
    if (enabled())
        h->SetLimits({lockedAngle, lockedAngle});
    else
        h->SetLimits({limitMin, limitMax});
}

}  // namespace game
