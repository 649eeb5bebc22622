// On a grabbable body with a break force: raises a designer event when the pull of a finger
// grows too strong and the body breaks free of it (a plain letting go raises nothing).
#pragma once
#include "engine/core/Component.h"
#include "engine/data/DesignerEvent.h"
#include "game/input/IGrabHandler.h"

namespace game {

class BreakFreeEvent : public engine::Component, public IGrabHandler {
    ENGINE_CLASS(BreakFreeEvent, engine::Component)
public:
    engine::DesignerEvent<> onBreakFree;

    static void Reflect(engine::Reflector<BreakFreeEvent>& r);
    void OnGrabObject(PhysicsGrabObject* obj) override;
    void OnReleaseObject(PhysicsGrabObject* obj) override {}
};

}  // namespace game
