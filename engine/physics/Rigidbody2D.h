// A rigid body in the 2D physics world. Its scene object's transform is its pose: the body
// follows the transform when code moves it (or one of its parents) and writes its pose back
// after each physics step. Colliders on its object and below it (down to the next body)
// give it its shape; joints tie it to other bodies.
//
// Angles are degrees, counter-clockwise; positions and velocities are world units (metres).
// Changes through the setters reach the physics world at once; a body whose object is
// inactive (or that is disabled) is out of the world and keeps its settings for its return.
#pragma once
#include <span>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Frame2D.h"

class b2Body;

namespace engine {

class Collider2D;
class Joint2D;
class PhysicsWorld2D;

// Dynamic: moved by forces, gravity and contacts. Kinematic: moved only by its velocity and
// by code; pushes dynamic bodies, is never pushed. Static: does not move by itself.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };
// Force: applied over the coming physics step (N). Impulse: a change of momentum now (N·s).
enum class ForceMode2D { Force, Impulse };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };

class Rigidbody2D final : public Component {
    ENGINE_CLASS(Rigidbody2D, Component)
public:
    static void Reflect(Reflector<Rigidbody2D>& r);
    Rigidbody2D();
    ~Rigidbody2D() override;

    // Switching to kinematic stops the body where it is (both velocities become zero).
    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    // With useAutoMass the mass follows the colliders' areas and densities; otherwise it is
    // `mass`, spread over the colliders' shapes.
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool use);
    float mass() const { return mass_; }
    void SetMass(float mass);  // ignored (with a warning) while useAutoMass is on
    // Rotational inertia about the centre of mass (kg·m²). Setting it fixes it; ResetInertia
    // returns to the value the shapes give.
    float inertia() const;
    void SetInertia(float inertia);
    void ResetInertia();
    // In the object's local space (as anchors are). Setting it fixes it; ResetCenterOfMass
    // returns to the centre of the shapes.
    Vec2 centerOfMass() const;
    void SetCenterOfMass(Vec2 local);
    void ResetCenterOfMass();
    Vec2 worldCenterOfMass() const;

    float drag() const { return drag_; }  // linear damping
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void SetSleepMode(RigidbodySleepMode2D mode);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // The velocity of the body's material at a world point.
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    // The body's pose. Rotation counts whole turns (it is not wrapped into one turn).
    // Setting them teleports the body and its transform now and wakes it.
    Vec2 position() const;
    void SetPosition(Vec2 world);
    float rotation() const;
    void SetRotation(float degrees);
    // Kinematic moves: the body travels there during the next physics step (with the
    // velocity that gets it there, so it pushes what is in the way) and lands exactly on it.
    // Its own velocity is back afterwards. A dynamic body keeps the velocity of the move
    // (contacts may stop it short); a static one jumps there at the step.
    void MovePosition(Vec2 world);
    void MoveRotation(float degrees);

    // Forces act on dynamic bodies only and wake them; a body out of the world ignores them.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);  // N·m (or N·m·s)

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    // In the physics world now (its object active and the component enabled).
    bool isSimulated() const { return body_ != nullptr; }

    // The touching contacts of its colliders with other colliders (triggers not counted),
    // seen from this body, written into the caller's buffer; returns how many were written.
    int GetContacts(std::span<ContactPoint2D> buffer) const;
    int GetContacts(std::span<Collider2D*> buffer) const;  // touched colliders, each once
    // The colliders that give the body its shape, written into the caller's buffer.
    int GetAttachedColliders(std::span<Collider2D*> buffer) const;

    // Brings every body and collider up to date with transforms moved by code, now rather
    // than at the next step; queries made afterwards see the new places.
    static void SyncTransforms();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Used by the physics world, colliders and joints.
    b2Body* b2() const { return body_; }
    void SyncFromTransform(bool force);
    // The same inside the world's sync pass, the parent's stamp taken from the pass.
    void SyncInPass();
    // After the step, inside the world's write-back pass (parents before children): writes
    // the pose of an awake body to its transform and takes the stamp of what it now shows.
    // `moved`: a kinematic move ended this step (static bodies are written then too).
    void WriteBackInPass(bool moved);
    void RefreshStamp();
    void UpdateMass();
    void AttachCollider(Collider2D* c);
    void DetachCollider(Collider2D* c);
    void AddJointLink(Joint2D* j);
    void RemoveJointLink(Joint2D* j);
    void BeginKinematicMove(float dt);
    // Returns whether a move ended.
    bool EndKinematicMove();
    int depth() const { return depth_; }
    // Counts the changes of the scale and mirror its object's world matrix puts on the body's
    // frame: Box2D keeps joint anchors in that frame, so a joint built before a change
    // is built again (PhysicsWorld2D, at the next sync).
    uint64_t shapeVersion() const { return shapeVersion_; }
    // Bumped whenever a body is made or freed anywhere: colliders keep the body they
    // belong to until then (or until something is reparented).
    static uint64_t bodiesMadeOrFreed() { return bodiesMadeOrFreed_; }
    bool movedThisStep() const { return hasMovePosition_ || hasMoveRotation_; }

private:
    friend class PhysicsWorld2D;
    // False (with an error) when a setting or the place is beyond what Box2D takes.
    bool CreateBody();
    void SyncFromStamp(bool force, uint64_t stamp, int depth);
    std::string RefusedSettings(const Affine2D& m) const;
    void DestroyBody();
    // The transform's world matrix seen from the body's frame (scale and mirror).
    Vec2 LocalToBodyVector(Vec2 v) const;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool useAutoMass_ = false;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
    Vec2 velocity_;
    float angularVelocity_ = 0;
    bool useAutoCenterOfMass_ = true;
    Vec2 centerOfMass_;
    bool useAutoInertia_ = true;
    float inertia_ = 0;

    PhysicsWorld2D* world_ = nullptr;
    b2Body* body_ = nullptr;
    uint64_t stamp_ = 0;
    Affine2D shape_;  // the world matrix seen from the body's frame, at the last sync
    uint64_t shapeVersion_ = 0;
    float shownAngle_ = 0;  // the body angle (radians) its transform shows now
    int depth_ = 0;
    int worldIndex_ = -1;
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;  // joints that name this body (own or connected)
    Vec2 movePosition_;
    float moveRotation_ = 0;
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vec2 velocityBeforeMove_;
    float angularVelocityBeforeMove_ = 0;
    Vec2 autoCenter_;        // centre of the shapes, in the body's frame
    float autoInertia_ = 0;  // inertia the shapes give, about the centre in use
    Vec2 massCenter_;        // the centre in use, in the body's frame
    bool warnedAutoMass_ = false;
    static inline uint64_t bodiesMadeOrFreed_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::RigidbodyType2D, {engine::RigidbodyType2D::Dynamic, "Dynamic"},
                  {engine::RigidbodyType2D::Kinematic, "Kinematic"},
                  {engine::RigidbodyType2D::Static, "Static"})
ENGINE_ENUM_NAMES(engine::RigidbodySleepMode2D,
                  {engine::RigidbodySleepMode2D::NeverSleep, "NeverSleep"},
                  {engine::RigidbodySleepMode2D::StartAwake, "StartAwake"},
                  {engine::RigidbodySleepMode2D::StartAsleep, "StartAsleep"})
