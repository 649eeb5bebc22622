#include "game/joints/HingeSpring.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

ENGINE_REGISTER(HingeSpring)

void HingeSpring::Reflect(engine::Reflector<HingeSpring>& r) {
    r.Field("joint", &HingeSpring::joint)
        .Field("force", &HingeSpring::force)
        .Field("damping", &HingeSpring::damping)
        .Field("fullForceAngle", &HingeSpring::fullForceAngle)
        .Field("startForceAngle", &HingeSpring::startForceAngle)
        .Field("targetAngle", &HingeSpring::targetAngle)
        .Field("randomizeTargetAngleOnStart", &HingeSpring::randomizeTargetAngleOnStart)
        .Field("randomizeAngle", &HingeSpring::randomizeAngle, engine::FieldRange::AtLeast(0));
}

void HingeSpring::Awake() {
    if (!joint.wasSet()) joint = GetComponent<engine::HingeJoint2D>();
}

void HingeSpring::Start() {
    if (randomizeTargetAngleOnStart)
        targetAngle += engine::Random::Range(-randomizeAngle, randomizeAngle);
}

float HingeSpring::NormalizedError(float error) const {
    float n = 0;
    if (fullForceAngle != startForceAngle)
        n = engine::Mathf::Clamp01((std::fabs(error) - startForceAngle) /
                                   (fullForceAngle - startForceAngle));
    return error >= 0 ? n : -n;
}

void HingeSpring::ApplyTurningMoment(engine::Rigidbody2D& body, float m) {
    // Two opposite forces of m × I a unit either side of the anchor: a couple of −2 m I,
    // with no net force, so only the turn changes. Applied as that torque directly.
    body.AddTorque(-2 * m * body.inertia());
}

void HingeSpring::FixedUpdate() {
    engine::HingeJoint2D* hinge = joint.get();
    if (!hinge) return;
    engine::Rigidbody2D* body = hinge->attachedRigidbody();
    if (!body) return;
    engine::Rigidbody2D* connected = hinge->connectedBody();

    float error =
        engine::Mathf::DeltaAngle(0, targetAngle - hinge->referenceAngle() - hinge->jointAngle());
    angleDiffNormalized = NormalizedError(error);

    float w = body->angularVelocity();
    if (connected) w -= connected->angularVelocity();
    // A positive moment raises the joint angle, so the damping share goes with w (the body
    // turning faster than the connected one lowers the angle): it brakes the relative turn.
    // Joint angles run against the world's rotation under a mirror, angular velocities do
    // not: only the spring's share turns round.
    float m = angleDiffNormalized * force * hinge->mirrorSign() + w * damping;

    if (connected) {
        ApplyTurningMoment(*body, m * 0.5f);
        ApplyTurningMoment(*connected, -m * 0.5f);
    } else {
        ApplyTurningMoment(*body, m);
    }
}

}  // namespace game
