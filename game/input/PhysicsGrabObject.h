// One touch's hold on the physics world: it sits on the touch body (a kinematic body that
// follows the finger), looks for a body to grab while it holds none, ties the body to the
// touch body with a spring at the point under the finger, and lets go again.
// PhysicsTouchInput makes one per touch and drives it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace game {

class JointBreakEvent;
class PhysicsGrabbedObject;
class PhysicsGrabSettings;

class PhysicsGrabObject : public engine::Component {
    ENGINE_CLASS(PhysicsGrabObject, engine::Component)
public:
    // The grab spring: rest distance 0, stiff and critically damped.
    static constexpr float kSpringFrequency = 10;
    static constexpr float kSpringDampingRatio = 1;

    // The grab joint while grabbing; none otherwise.
    engine::Ref<engine::SpringJoint2D> joint;
    // The grab record of the body being held (or last tried).
    engine::Ref<PhysicsGrabbedObject> grabbedObject;
    // The break watcher of a body with a break force, while it is held.
    engine::Ref<JointBreakEvent> jointBreak;
    // The settings of the body being held, if it has any.
    engine::Ref<PhysicsGrabSettings> settings;
    // The touch body itself; its velocity is the finger's, in world units per second.
    engine::Ref<engine::Rigidbody2D> rb2d;

    bool isGrabbing() const { return joint.get() != nullptr; }

    // Lets go of the held body: the joint goes first, then the body's record, then its
    // IGrabHandler components hear OnReleaseObject. Nothing happens while nothing is held.
    // A body destroyed while held simply ends the grab (nobody is left to tell).
    void SendReleaseEvent();

    // The drag of one frame: moves the touch body toward `target` (a world point), never
    // farther than `maxForceDistance` from the grab point, which caps the spring's pull.
    void Drag(engine::Vec2 target, float maxForceDistance);
    // The late work of one frame: let go of a body that was deactivated or destroyed, or
    // try to grab the body under the touch body. `touchIgnored`: the touch was released
    // through ReleaseAllInput and must not grab any more.
    void LateGrabUpdate(bool touchIgnored);

    static void Reflect(engine::Reflector<PhysicsGrabObject>& r);
    void Awake() override;

private:
    void TryGrab();
    void WatchBreak(float breakForce);
    void DropBreakWatcher();
    void OnBreak();

    engine::EventId breakListener_ = 0;
    // The frame of the latest release. A release and a new grab never fall in one frame:
    // a broken grab stays broken for at least a physics step, and handlers never hear a
    // release and a grab of the same touch at once.
    int releaseFrame_ = -1;
};

}  // namespace game
