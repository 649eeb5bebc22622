// The 2D physics world of the running engine (a System): one Box2D world, the bodies,
// colliders and joints that are in it, and each fixed step's work:
//   1. bring bodies and colliders up to date with transforms moved by code (and wake them),
//      start the kinematic moves;
//   2. the Box2D step (8 velocity, 3 position iterations);
//   3. write body poses back to their transforms; end the kinematic moves;
//   4. break overloaded joints; 5. the contact and trigger calls.
// Components join it on their own; game code uses Rigidbody2D, colliders, joints and
// Physics2D rather than this class.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/core/System.h"
#include "engine/core/Vector.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Frame2D.h"

class b2World;
class b2Body;

namespace engine {

class Rigidbody2D;
class Collider2D;
class Joint2D;
class Transform;

class PhysicsWorld2D final : public System {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    // The world of the current runtime, made on first use; Find does not make one.
    static PhysicsWorld2D& Get();
    static PhysicsWorld2D* Find();

    void OnFixedStep(float dt) override;
    // Step 1 without the kinematic moves: what SyncTransforms does.
    void SyncTransforms();
    // Attaches colliders and builds joints that are waiting; cheap when none are.
    void FlushPending();

    b2World& b2() { return *world_; }
    b2Body* ground() const { return ground_; }
    CollisionMatrix& matrix() { return matrix_; }
    ContactTracker& contacts() { return contacts_; }
    const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    // The length of the last step (the fixed step), for reaction forces.
    float lastStep() const { return lastStep_; }
    // How many steps the world has taken (a joint made since the last one is not solved yet).
    uint64_t stepCount() const { return stepCount_; }

    void AddBody(Rigidbody2D* body);
    void RemoveBody(Rigidbody2D* body);
    void AddCollider(Collider2D* collider);
    void RemoveCollider(Collider2D* collider);
    void AddJoint(Joint2D* joint);
    void RemoveJoint(Joint2D* joint);
    void QueueAttach(Collider2D* collider);
    void MarkBodiesDirty() { bodiesDirty_ = true; }
    // A body with joints was scaled or mirrored: its joints follow at the end of the sync.
    void MarkJointShapesChanged() { jointShapesChanged_ = true; }
    // Wakes the dynamic bodies touching the box, after a static or kinematic shape moved
    // there by code (Box2D leaves sleeping bodies where they are otherwise).
    void WakeBodiesIn(Vec2 lower, Vec2 upper);
    // What a body's pass over the hierarchy needs of its parent (null: a root): its stamp and
    // depth and, on demand, its world matrix with the inverse. Kept while the parent stays the
    // same (the links of a chain share theirs), which holds only inside the world's own passes
    // (the sync and the write-back), where nothing but the world moves transforms: a write
    // to a transform with children says so through TransformWritten.
    struct ParentView {
        const Transform* parent = nullptr;
        uint64_t stamp = 0;
        int depth = -1;
        bool hasAffine = false;
        Affine2D affine, inverse;
    };
    const ParentView& PassParent(const Transform* parent);
    const ParentView& PassParentAffine(const Transform* parent);
    void TransformWritten(const Transform* t);

private:
    void SyncIn(bool startMoves, float dt);
    void SortBodies();

    std::unique_ptr<b2World> world_;
    std::unique_ptr<class ContactListener2D> listener_;
    std::unique_ptr<class ContactFilter2D> filter_;
    b2Body* ground_ = nullptr;
    CollisionMatrix matrix_;
    ContactTracker contacts_;
    std::vector<Rigidbody2D*> bodies_;  // parents before children
    std::vector<Collider2D*> colliders_;
    std::vector<Joint2D*> joints_;
    std::vector<Collider2D*> pendingAttach_;
    std::vector<Joint2D*> breaking_;
    ParentView parentView_;
    bool parentViewValid_ = false;
    bool bodiesDirty_ = false;
    bool jointShapesChanged_ = false;
    float lastStep_ = 0.02f;
    uint64_t stepCount_ = 0;
};

}  // namespace engine
