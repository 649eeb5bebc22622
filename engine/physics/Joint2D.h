// A constraint between the Rigidbody2D on its own object and a connected body, or the world
// when there is none. Every joint value describes the connected body relative to the own
// body: a hinge's angle is the connected body's rotation relative to the body, minus the
// reference angle; a slider's translation is how far the connected anchor lies ahead of the
// anchor along the axis.
//
// Anchors are in the local space of their object (the connected anchor: of the connected
// body's object, or world space for a joint anchored to the world), so they follow scale
// and mirroring. Joint angles, limits, motor speeds and axes are measured in the own
// object's frame: under a mirrored hierarchy (negative x scale) a joint reads and takes the
// same values as its unmirrored twin and moves as its mirror image. Forces are world
// vectors.
//
// A scale or mirror put on either body's object after the joint was built (a figure turned
// round) builds it again at the next sync with the same connection values, so the anchors
// stay on their objects' points and the angles in the own frame.
//
// Connecting (enabling the joint, changing its connected body, or either body returning to
// the world) captures the reference angle from the bodies' rotations at that moment and
// runs the automatic configurations that are switched on.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/Frame2D.h"

class b2Joint;
class b2Body;
class b2World;

namespace engine {

class Rigidbody2D;
class PhysicsWorld2D;

class Joint2D : public Component {
    ENGINE_CLASS(Joint2D, Component)
public:
    static void Reflect(Reflector<Joint2D>& r);
    ~Joint2D() override;

    Rigidbody2D* attachedRigidbody() const;  // the body on the joint's own object
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    // Connects now (see above); null anchors the joint to the world.
    void SetConnectedBody(Rigidbody2D* body);

    // Connects again now, to the same body: captures the reference angle from the bodies'
    // current rotations and runs the automatic configurations (for example after code
    // turned a body that should count as the joint's rest pose).
    void Reconnect();

    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 local);
    // Setting the connected anchor switches its automatic configuration off.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 local);
    // On connection, the connected anchor is placed where the anchor is (hinge, slider,
    // fixed joint) or at the connected body's origin (spring, distance joint).
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    // Whether the two bodies still collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);

    // When the reaction force (N) or torque (N·m) of a step exceeds these, the joint breaks:
    // OnJointBreak2D goes to the components of its object and the joint is destroyed.
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float force) { breakForce_ = force; }
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float torque) { breakTorque_ = torque; }

    // The force the joint applied to the connected body in the last physics step, as the
    // impulse of that step divided by `timeStep` (seconds); zero while the joint is not in
    // the world. Throws engine::Error for a time step that is not above 0.
    Vec2 GetReactionForce(float timeStep) const;
    // Likewise the torque, in the joint's frame (mirrored under a mirror).
    float GetReactionTorque(float timeStep) const;

    // The joint acts in the physics world now.
    bool isConnected() const { return joint_ != nullptr; }
    // Its frame is mirrored (a negative x scale on its object or above): joint angles are
    // the negative of the world's relative rotation. Code that turns a joint angle into a
    // world torque multiplies by mirrorSign().
    bool mirrored() const { return mirrored_; }
    float mirrorSign() const { return mirrored_ ? -1.0f : 1.0f; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Used by the physics world and bodies.
    b2Joint* b2() const { return joint_; }
    void BodyEntered(Rigidbody2D* body);
    void BodyLeaving(Rigidbody2D* body);
    void BodyDestroyed(Rigidbody2D* body);
    virtual void BodyMassChanged() {}
    // Builds the joint again when a body's scale or mirror changed since it was built.
    void FollowBodyShapes();
    bool CheckBreak(float dt) const;
    // Whether a break force or torque is set at all (most joints never break).
    bool breakable() const { return std::isfinite(breakForce_) || std::isfinite(breakTorque_); }
    void Break();
    void WorldGone();

protected:
    // What a concrete joint gets to build its Box2D joint: both bodies, the anchors in
    // their bodies' frames, the reference angle as Box2D counts it (radians) and the own
    // object's world matrix.
    struct Build {
        b2Body* a = nullptr;
        b2Body* b = nullptr;
        Vec2 localAnchorA, localAnchorB;
        Vec2 worldAnchorA, worldAnchorB;
        float referenceAngle = 0;
        Affine2D ownMatrix;
        bool collide = false;
    };
    virtual b2Joint* CreateJoint(b2World& world, const Build& build) = 0;
    // Runs the automatic configurations of a concrete joint on connection (after the
    // connected anchor's).
    virtual void OnConnect(const Build& build) {}
    // Where the automatic connected anchor goes: true for the anchor's place, false for the
    // connected body's origin.
    virtual bool AutoAnchorAtAnchor() const { return true; }

    // Parameters Box2D keeps in the joint's definition changed: build the joint again
    // (without reconnecting).
    void Rebuild();
    void WarnOnce(const std::string& message) const;
    // Degrees in the own frame to Box2D's radians and back.
    float ToBox2DAngle(float degrees) const;
    float FromBox2DAngle(float radians) const;
    // The reference angle captured at the last connection, in the own frame (degrees).
    float referenceAngle_ = 0;

private:
    void Unlink();
    void TryBuild(bool reconnect);
    void DestroyJoint();

    Ref<Rigidbody2D> connectedBody_;
    bool enableCollision_ = false;
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool autoConfigureConnectedAnchor_ = true;
    Vec2 anchor_;
    Vec2 connectedAnchor_;

    PhysicsWorld2D* world_ = nullptr;
    b2Joint* joint_ = nullptr;
    // The world's step count when the joint was made: until a step has solved it, Box2D's
    // reaction reads fields it has not set yet (a distance joint's direction), so it is none.
    uint64_t builtAtStep_ = 0;
    bool Solved() const;
    Rigidbody2D* ownLink_ = nullptr;  // bodies this joint is listed on
    Rigidbody2D* connectedLink_ = nullptr;
    bool needsReconnect_ = true;
    // The bodies' shapeVersion() when the joint was built.
    uint64_t builtShapeOwn_ = 0, builtShapeConnected_ = 0;
    bool mirrored_ = false;
    bool broken_ = false;
    mutable std::string lastWarning_;
};

}  // namespace engine
