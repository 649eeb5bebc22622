#include "game/input/JointBreakEvent.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(JointBreakEvent)

void JointBreakEvent::Reflect(engine::Reflector<JointBreakEvent>& r) {
    // currentForce and breakTime are measurements, not designer values.
    r.Field("distanceJoint", &JointBreakEvent::distanceJoint)
        .Field("springJoint", &JointBreakEvent::springJoint)
        .Field("breakForce", &JointBreakEvent::breakForce)
        .Field("onBreak", &JointBreakEvent::onBreak)
        .Field("timeStep", &JointBreakEvent::timeStep)
        .Field("minForceTime", &JointBreakEvent::minForceTime);
}

void JointBreakEvent::Start() {
    if (!distanceJoint.wasSet()) distanceJoint = GetComponent<engine::DistanceJoint2D>();
    if (!springJoint.wasSet()) springJoint = GetComponent<engine::SpringJoint2D>();
}

void JointBreakEvent::Update() {
    currentForce = 0;
    if (!(timeStep > 0)) {
        // Without a positive time step there is no force to measure; say so once instead of
        // failing every frame.
        if (!warnedTimeStep_) {
            warnedTimeStep_ = true;
            engine::Log::Error("JointBreakEvent on '" + gameObject()->path() +
                               "': timeStep must be above 0, got " + std::to_string(timeStep) +
                               "; the joint never breaks");
        }
        return;
    }
    engine::DistanceJoint2D* distance = distanceJoint.get();
    engine::SpringJoint2D* spring = springJoint.get();
    if (distance && distance->enabled())
        currentForce = distance->GetReactionForce(timeStep).magnitude();
    if (spring && spring->enabled()) currentForce = spring->GetReactionForce(timeStep).magnitude();

    if (currentForce > breakForce)
        breakTime += engine::Time::deltaTime();
    else
        breakTime = 0;

    if (breakTime > minForceTime) {
        // Disabled joints read no force from the next frame on, so breakTime falls back to 0
        // and one break raises onBreak once.
        if (distance) distance->SetEnabled(false);
        if (spring) spring->SetEnabled(false);
        onBreak.Invoke();
    }
}

}  // namespace game
