// The grab record of a body: which touches hold it, and its own damping, saved while it is
// held and heavily damped so that it follows the finger without swinging. Added to a body's
// object the first time a touch tries to grab it, and left there.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PhysicsGrabObject;

class PhysicsGrabbedObject : public engine::Component {
    ENGINE_CLASS(PhysicsGrabbedObject, engine::Component)
public:
    static constexpr float kHeldDrag = 20;
    static constexpr float kHeldAngularDrag = 2;

    // The touches holding the body.
    std::vector<engine::Ref<PhysicsGrabObject>> grabObjects;
    // grabObjects is not empty, as of the last state update.
    bool isGrabbed = false;
    // The body's damping when the grab began.
    float originalDrag = 0;
    float originalAngularDrag = 0;

    // A holding touch comes or goes; the damping follows at once.
    void AddObject(PhysicsGrabObject* obj);
    void RemoveObject(PhysicsGrabObject* obj);

    static void Reflect(engine::Reflector<PhysicsGrabbedObject>& r);
    void Start() override;
    void Update() override;

private:
    // Touch bodies destroyed from outside leave the list here.
    void RemoveGone();
    void UpdateState();
};

}  // namespace game
