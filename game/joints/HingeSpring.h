// A spring that turns a hinge toward a target angle: props swing back to rest, puppet limbs
// and finger knuckles bend where their scripts ask. The pull grows from nothing at
// `startForceAngle` of error to the full `force` at `fullForceAngle`, and always turns the
// short way round. It acts at the physics steps; without a hinge it does nothing.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/HingeJoint2D.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

class HingeSpring : public engine::Component {
    ENGINE_CLASS(HingeSpring, engine::Component)
public:
    // Left unset, the hinge on this object, taken on creation.
    engine::Ref<engine::HingeJoint2D> joint;
    float force = 2000;
    // Damps the bodies' relative angular velocity (degrees per second).
    float damping = 0;
    // Angle error (degrees) from which the full force acts, and below which none does.
    float fullForceAngle = 90;
    float startForceAngle = 0;
    // The wanted joint angle; puppets and fingers change it while they run.
    float targetAngle = 0;
    // Before the first frame, add a random offset within ±randomizeAngle to targetAngle, so
    // that a row of identical props does not hang alike.
    bool randomizeTargetAngleOnStart = false;
    float randomizeAngle = 0;
    // The signed, normalised angle error of the latest step (−1 … 1).
    float angleDiffNormalized = 0;

    // The share of the full force an angle error gets: 0 below startForceAngle, 1 from
    // fullForceAngle on, signed like the error (0 counts as positive).
    float NormalizedError(float error) const;

    static void Reflect(engine::Reflector<HingeSpring>& r);
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // A pure turning moment m about the hinge: clockwise for positive m, scaled by the
    // body's inertia so that light and heavy parts answer alike.
    static void ApplyTurningMoment(engine::Rigidbody2D& body, float m);
};

}  // namespace game
