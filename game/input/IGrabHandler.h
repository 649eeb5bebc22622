// Told when a touch starts and stops holding the body its component sits on: plugs and pins
// react to being held through it. Implemented by components on a grabbable body's object.
#pragma once

namespace game {

class PhysicsGrabObject;

class IGrabHandler {
public:
    virtual ~IGrabHandler() = default;
    // A touch has started to hold the body; `obj->joint` ties it to the body already.
    virtual void OnGrabObject(PhysicsGrabObject* obj) = 0;
    // That touch has let go. The joint is already gone: nothing pulls any more.
    virtual void OnReleaseObject(PhysicsGrabObject* obj) = 0;
};

}  // namespace game
