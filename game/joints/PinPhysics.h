// Lets a grabbed body be thrown: let go, it flies on with the finger's last velocity instead
// of the velocity the grab spring happened to give it.
//
// The finger's velocity is its touch body's, read each frame while the touch goes on. The
// frames in which a lift is being seen and ended move the touch body no more (it stands at
// the finger's last place), so they are not read: the throw keeps the flick's speed.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/input/IGrabHandler.h"
#include "game/input/PhysicsGrabObject.h"

namespace game {

class PinPhysics : public engine::Component, public IGrabHandler {
    ENGINE_CLASS(PinPhysics, engine::Component)
public:
    // Its body, taken on creation.
    engine::Ref<engine::Rigidbody2D> rb2d;
    // The grab of the touch that took it last.
    engine::Ref<PhysicsGrabObject> grabObj;
    // The finger's velocity in the latest frame of the touch before its lift (world units
    // per second); what the body is given when it is let go.
    engine::Vec2 fingerVelocity;

    static void Reflect(engine::Reflector<PinPhysics>& r);
    void Awake() override;
    void Update() override;
    void OnGrabObject(PhysicsGrabObject* obj) override;
    void OnReleaseObject(PhysicsGrabObject* obj) override;

private:
    // The touch body's velocity, unless the touch is ending; nothing without a grab.
    void ReadFinger();
};

}  // namespace game
