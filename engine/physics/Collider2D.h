// The shape a scene object has in the 2D physics world. A collider belongs to the nearest
// Rigidbody2D on its object or above it; without one it is static scenery. A trigger
// collider only reports what enters it (OnTriggerEnter2D/Stay/Exit); the others collide
// (OnCollisionEnter2D/Stay/Exit). The component's enabled flag takes it out of the world.
//
// Shapes are given in the object's local space: they follow its position, rotation, scale
// and mirroring (a negative x scale mirrors the shape).
#pragma once
#include <span>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"
#include "engine/physics/Frame2D.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Rigidbody2D;
class PhysicsWorld2D;

class Collider2D : public Component {
    ENGINE_CLASS(Collider2D, Component)
public:
    static void Reflect(Reflector<Collider2D>& r);
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // kg per square world unit; counts when the body's useAutoMass is on, and always for
    // how a body's mass is spread over several colliders.
    float density() const { return density_; }
    void SetDensity(float density);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }  // restitution, 0..1
    void SetBounciness(float bounciness);

    // The body this collider moves with; null for static scenery. Constant time: the
    // answer is kept until a body is made or freed or anything is reparented.
    Rigidbody2D* attachedRigidbody() const;
    // In the physics world now.
    bool isSimulated() const { return !fixtures_.empty(); }
    // Whether the world point lies inside the shape as the physics world has it now.
    bool OverlapPoint(Vec2 worldPoint) const;
    // The world box around the shape; an empty rectangle at the object while out of the world.
    Rect bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // Used by the physics world and bodies.
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    // Builds the fixtures on the body it belongs to (or on a static body of its own).
    void Attach();
    // Removes the fixtures; `leaving` raises the exits of its contacts first.
    void Detach(bool leaving);
    // Rebuilds when its shape relative to its body, or its layer, changed.
    void SyncFromTransform();
    // Its body's scale or mirror changed (code moved the body): rebuild if its shape in
    // the body's frame changed.
    void CheckGeometry();
    // After the write-back; only a collider below its body keeps a stamp of its own.
    void RefreshStamp() {
        if (body_ && !onBodyObject_) TakeStamp();
    }
    // Its body left the world and took the fixtures along; it waits for the body's return.
    void FixturesGone();
    bool needsAttach() const { return needsAttach_; }
    void MarkNeedsAttach();
    int layer() const { return layer_; }
    b2Body* staticBody() const { return ownBody_; }

protected:
    // Adds the shapes for the collider, given the matrix from its local space to the
    // body's frame. Shapes that cannot be built (no area, too few points) are skipped with
    // a warning.
    virtual void BuildShapes(const Affine2D& toBody) = 0;
    void AddShape(const b2Shape& shape);
    // A convex polygon of 3 to 8 points in the body's frame; false (and a warning) when
    // it is too small for the physics engine.
    bool AddPolygon(std::span<const Vec2> points);
    // Shape settings changed: rebuild now when in the world.
    void Rebuild();
    void WarnOnce(const std::string& message);

private:
    void TakeStamp();
    // A move by code beyond what Box2D takes: logged, the shape stays.
    void RefuseMove(const Affine2D& m);
    friend class PhysicsWorld2D;
    Affine2D ComputeToBody(Rigidbody2D* body) const;
    // The nearest body on the object or above it that is not being destroyed.
    Rigidbody2D* NearestBody() const;

    bool isTrigger_ = false;
    Vec2 offset_;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;

    PhysicsWorld2D* world_ = nullptr;
    Rigidbody2D* body_ = nullptr;  // the body carrying the fixtures, if any
    b2Body* ownBody_ = nullptr;    // static body of its own, without a Rigidbody2D
    b2Body* building_ = nullptr;   // where AddShape puts fixtures
    std::vector<b2Fixture*> fixtures_;
    Affine2D toBody_;
    uint64_t stamp_ = 0;
    int layer_ = 0;
    int worldIndex_ = -1;
    bool needsAttach_ = false;
    bool onBodyObject_ = false;  // on the same object as its body: the body tracks its moves
    // NearestBody's last answer, and the counts of body changes and reparentings it saw.
    mutable Rigidbody2D* nearestBody_ = nullptr;
    mutable uint64_t nearestSeenBodies_ = ~uint64_t{0};
    mutable uint64_t nearestSeenReparents_ = ~uint64_t{0};
    std::string lastWarning_;
};

}  // namespace engine
