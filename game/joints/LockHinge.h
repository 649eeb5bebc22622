// Pins a hinge at one angle while the component is enabled: both of the hinge's limits
// become `lockedAngle`. Disabling it gives the hinge back the limits it had on creation.
// Deactivating the whole object leaves the component enabled, so the lock stays for the
// object's return. Whether the hinge uses its limits is the hinge's own setting.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/HingeJoint2D.h"

namespace game {

class LockHinge : public engine::Component {
    ENGINE_CLASS(LockHinge, engine::Component)
public:
    float lockedAngle = 0;
    // The hinge's own limits, saved on creation.
    float limitMin = 0;
    float limitMax = 0;

    engine::HingeJoint2D* hinge() const { return hinge_.get(); }
    // Applies the lock or the saved limits, as the enabled flag says.
    void UpdateLock();

    static void Reflect(engine::Reflector<LockHinge>& r);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::HingeJoint2D> hinge_;
};

}  // namespace game
