// Breaks the spring or distance joint on its object when the joint's pull stays above a
// force for long enough: it disables the joint and raises `onBreak`. Designers put it beside
// joints of props; the grab adds one to a touch when the held body has a break force.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace game {

class JointBreakEvent : public engine::Component {
    ENGINE_CLASS(JointBreakEvent, engine::Component)
public:
    // Left unset, each is found on this object before the first frame.
    engine::Ref<engine::DistanceJoint2D> distanceJoint;
    engine::Ref<engine::SpringJoint2D> springJoint;
    // Force (N) above which the joint counts as overloaded.
    float breakForce = 0;
    // The force measured in the latest frame.
    float currentForce = 0;
    engine::DesignerEvent<> onBreak;
    // Seconds the reaction force is computed for: the joint's impulse of the last physics
    // step divided by this.
    float timeStep = 0.1f;
    // Seconds the force must stay above breakForce before the joint breaks; with 0 the first
    // overloaded frame breaks it.
    float minForceTime = 0;
    // Seconds the force has been above breakForce so far.
    float breakTime = 0;

    static void Reflect(engine::Reflector<JointBreakEvent>& r);
    void Start() override;
    void Update() override;

private:
    bool warnedTimeStep_ = false;
};

}  // namespace game
