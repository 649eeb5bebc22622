/*
 * Keeps a collider's Box2D fixtures in step with its scene object. Attach picks the nearest
 * Rigidbody2D, or makes a static body when there is none, and calls the subclass's BuildShapes,
 * which comes back through AddPolygon or AddShape to create fixtures on building_. At most one of
 * body_ and ownBody_ is set, and toBody_ holds the matrix the fixtures were built with.
 * SyncFromTransform compares a hierarchy stamp to find moves and then shifts, rebuilds or
 * reattaches; Detach undoes Attach.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

ENGINE_REGISTER(Collider2D)

void Collider2D::Reflect(Reflector<Collider2D>& r) {
    r.Field("isTrigger", &Collider2D::isTrigger_)
        .Field("offset", &Collider2D::offset_, FieldRange::Within(kMaxCoordinate))
        .Field("density", &Collider2D::density_, FieldRange::Between(0, kMaxDensity))
        .Field("friction", &Collider2D::friction_, FieldRange::Between(0, kMaxFriction))
        .Field("bounciness", &Collider2D::bounciness_, FieldRange::Between(0, 1));
}

namespace {
using physics_limits::Between;
using physics_limits::Number;
using physics_limits::Within;

using physics_limits::Accept;

// The box is in world space, as each shape is measured with its body's transform. With no fixtures
// `any` is false and the box holds no usable values, so callers must check it first; the first
// child starts the box for the same reason.
b2AABB FixtureBox(const std::vector<b2Fixture*>& fixtures, bool* any) {
    b2AABB box;
    *any = false;
    for (b2Fixture* f : fixtures)
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, f->GetBody()->GetTransform(), i);
            if (!*any) {
                box = a;
                *any = true;
            } else {
                box.Combine(a);
            }
        }
    return box;
}
}  // namespace

Collider2D::~Collider2D() {
    if (world_ && (ownBody_ || !fixtures_.empty())) Detach(false);
}

void Collider2D::OnEnable() {
    world_ = &PhysicsWorld2D::Get();
    world_->AddCollider(this);
    // Set before Attach, which clears it on success and leaves it set while the body is not
    // simulated.
    needsAttach_ = true;
    Attach();
}

void Collider2D::OnDisable() {
    if (!world_) return;
    Detach(true);
    world_->RemoveCollider(this);
    // A disabled collider must not look like one still waiting to be attached.
    needsAttach_ = false;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return body_ ? body_ : NearestBody();
}

// Walks up from the collider's own object, so a body there wins over one above. The answer is kept
// until one of the two counts changes; null is kept as well, so scenery does not search again on
// each call.
Rigidbody2D* Collider2D::NearestBody() const {
    uint64_t bodies = Rigidbody2D::bodiesMadeOrFreed();
    uint64_t reparents = Transform::reparentCount();
    // A body marked for destruction is skipped from then on; it is freed at the end of the
    // frame, which counts as a change.
    if (bodies == nearestSeenBodies_ && reparents == nearestSeenReparents_ &&
        !(nearestBody_ && nearestBody_->isDestroying()))
        return nearestBody_;
    nearestSeenBodies_ = bodies;
    nearestSeenReparents_ = reparents;
    nearestBody_ = nullptr;
    for (const GameObject* o = gameObject(); o && !nearestBody_; o = o->parent()) {
        Rigidbody2D* r = o->GetComponent<Rigidbody2D>();
        if (r && !r->isDestroying()) nearestBody_ = r;
    }
    return nearestBody_;
}

void Collider2D::MarkNeedsAttach() {
    needsAttach_ = true;
}

// The body's frame has only place and angle, so scale and mirroring remain in the result and end
// up in the shape's points. For static scenery at (5, 0) with scale 2 the place cancels out and
// the scale stays.
Affine2D Collider2D::ComputeToBody(Rigidbody2D* body) const {
    Affine2D world = WorldAffine(transform());
    if (body && body->b2()) {
        const b2Transform& xf = body->b2()->GetTransform();
        return Affine2D::Rigid({xf.p.x, xf.p.y}, xf.q.GetAngle()).Inverse() * world;
    }
    return Affine2D::Rigid({world.tx, world.ty}, FrameAngle(world)).Inverse() * world;
}

void Collider2D::Attach() {
    if (!world_) return;
    Rigidbody2D* rb = NearestBody();
    if (rb && !rb->isSimulated()) {
        // It belongs to a body that is out of the world; it comes in with that body.
        if (ownBody_ || body_) Detach(false);
        needsAttach_ = true;
        return;
    }
    // Detaching without `leaving` raises no exits, so a contact that continues after the
    // reattachment is not reported as left.
    if (ownBody_ || body_) Detach(false);
    layer_ = gameObject()->layer;
    onBodyObject_ = rb && rb->gameObject() == gameObject();
    if (rb) {
        // ComputeToBody reads the Box2D transform, so the body is brought to its object's place
        // before the matrix is taken.
        rb->SyncFromTransform(false);
        body_ = rb;
        toBody_ = ComputeToBody(rb);
        building_ = rb->b2();
        BuildShapes(toBody_);
        rb->AttachCollider(this);
        // Mass depends on the fixtures, so it is worked out once they exist and the body knows
        // this collider.
        rb->UpdateMass();
    } else {
        Affine2D m = WorldAffine(transform());
        if (!physics_limits::SaneFrame(m)) {
            Log::Error(DebugName() + ": its place (" + Number(m.tx) + ", " + Number(m.ty) +
                       ") or scale is beyond what the physics world takes; the collider stays "
                       "out of it");
            // With neither body set and this flag off, SyncFromTransform passes the collider by,
            // so the error is not logged each time; it takes another Attach to try again.
            needsAttach_ = false;
            return;
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(m.tx, m.ty);
        def.angle = FrameAngle(m);
        ownBody_ = world_->b2().CreateBody(&def);
        toBody_ = ComputeToBody(nullptr);
        building_ = ownBody_;
        BuildShapes(toBody_);
    }
    building_ = nullptr;
    // The stamp marks this place as dealt with, so the next SyncFromTransform does not take it for
    // a move.
    stamp_ = HierarchyStamp(transform());
    needsAttach_ = false;
}

void Collider2D::Detach(bool leaving) {
    if (!world_) return;
    // The tracker is told while the fixtures still exist, and flushes below once they are gone.
    if (leaving) world_->contacts().ColliderLeaving(this);
    if (ownBody_) {
        // Destroying the body also destroys its fixtures, so they are not removed one by one.
        world_->b2().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    } else if (body_) {
        Rigidbody2D* was = body_;
        // A body out of the world has no Box2D body, and its fixtures went with it.
        if (was->b2())
            for (b2Fixture* f : fixtures_) was->b2()->DestroyFixture(f);
        was->DetachCollider(this);
        body_ = nullptr;
        was->UpdateMass();
    }
    fixtures_.clear();
    if (leaving) world_->contacts().FlushLeaving();
}

// Only forgets the pointers: Box2D already freed these fixtures with the body, and destroying them
// again would touch freed memory.
void Collider2D::FixturesGone() {
    fixtures_.clear();
    body_ = nullptr;
    needsAttach_ = true;
}

void Collider2D::AddShape(const b2Shape& shape) {
    if (!building_) return;
    // Box2D's arithmetic overflows (and asserts) on shapes beyond the world's extent.
    for (int i = 0; i < shape.GetChildCount(); ++i) {
        // Each child is measured before any fixture is made, so a shape is taken whole or not at
        // all.
        b2AABB box;
        b2Transform identity;
        identity.SetIdentity();
        shape.ComputeAABB(&box, identity, i);
        if (!Within(box.lowerBound.x, kMaxWorldCoordinate) ||
            !Within(box.lowerBound.y, kMaxWorldCoordinate) ||
            !Within(box.upperBound.x, kMaxWorldCoordinate) ||
            !Within(box.upperBound.y, kMaxWorldCoordinate)) {
            WarnOnce(DebugName() +
                     ": a shape reaches beyond what the physics world takes and is "
                     "left out of it");
            return;
        }
    }
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density_;
    def.friction = friction_;
    def.restitution = bounciness_;
    def.isSensor = isTrigger_;
    // Leads from a Box2D fixture back to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // CreateFixture copies the shape, so the caller's may be a local variable.
    fixtures_.push_back(building_->CreateFixture(&def));
}

bool Collider2D::AddPolygon(std::span<const Vec2> points) {
    int n = static_cast<int>(points.size());
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    for (Vec2 p : points)
        if (!Within(p, kMaxWorldCoordinate)) {
            WarnOnce(DebugName() +
                     ": a shape reaches beyond what the physics world takes and is "
                     "left out of it");
            return false;
        }
    // Box2D would quietly replace a degenerate polygon by a 2 x 2 box.
    float area = 0;
    // Sums the cross products around the outline, the last point joining the first, which gives
    // twice the signed area: a 2 x 1 box sums to 4 or -4. The sign depends on the winding, which
    // mirroring flips, hence the fabs below.
    for (int i = 0; i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n];
        area += a.x * b.y - a.y * b.x;
        if ((b - a).magnitude() < b2_linearSlop) {
            WarnOnce(DebugName() + ": a shape has points closer than " +
                     std::to_string(b2_linearSlop) + " and is left out of the physics world");
            return false;
        }
    }
    if (std::fabs(area) * 0.5f < b2_linearSlop * b2_linearSlop) {
        WarnOnce(DebugName() + ": a shape has no area and is left out of the physics world");
        return false;
    }
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i].Set(points[i].x, points[i].y);
    b2PolygonShape shape;
    shape.Set(v, n);
    AddShape(shape);
    return true;
}

void Collider2D::Rebuild() {
    // A collider that is not attached needs no rebuild, since Attach reads the current settings
    // when it builds.
    if (!world_ || needsAttach_ || (!body_ && !ownBody_)) return;
    b2Body* on = ownBody_ ? ownBody_ : body_->b2();
    if (!on) return;
    for (b2Fixture* f : fixtures_) on->DestroyFixture(f);
    fixtures_.clear();
    if (ownBody_) {
        Affine2D m = WorldAffine(transform());
        if (!physics_limits::SaneFrame(m)) return RefuseMove(m);
        ownBody_->SetTransform(b2Vec2(m.tx, m.ty), FrameAngle(m));
    }
    toBody_ = ComputeToBody(body_);
    building_ = on;
    BuildShapes(toBody_);
    building_ = nullptr;
    if (body_) body_->UpdateMass();
}

// When body and collider move together the matrix stays the same within the tolerance, so plain
// movement and rounding do not cost a rebuild.
void Collider2D::CheckGeometry() {
    if (!body_) return;
    if (!ComputeToBody(body_).NearlyEquals(toBody_, 1e-4f)) Rebuild();
}

void Collider2D::SyncFromTransform() {
    if (!world_ || needsAttach_ || (!ownBody_ && !body_)) return;
    // Stands before the early returns so that a layer change is also noticed on the body's own
    // object. Refilter makes Box2D decide afresh which pairs may touch.
    if (gameObject()->layer != layer_) {
        layer_ = gameObject()->layer;
        for (b2Fixture* f : fixtures_) f->Refilter();
    }
    // On its body's own object the body looks after it.
    if (body_ && onBodyObject_) return;
    uint64_t stamp = HierarchyStamp(transform());
    if (stamp == stamp_) return;
    stamp_ = stamp;
    // Moved below another body, or out from under its own: it goes over to the body it
    // belongs to now. Its pairs stay, so a contact that goes on is neither left nor entered.
    // A body that is being destroyed lets go of it when it goes.
    Rigidbody2D* nearest = NearestBody();
    if (nearest != body_ && !(body_ && body_->isDestroying())) {
        Detach(false);
        Attach();
        return;
    }
    if (ownBody_) {
        bool hadBox = false, hasBox = false;
        // Measured before the move, since the old place cannot be worked out from the fixtures
        // afterwards.
        b2AABB before = FixtureBox(fixtures_, &hadBox);
        Affine2D m = WorldAffine(transform());
        if (!physics_limits::SaneFrame(m)) return RefuseMove(m);
        ownBody_->SetTransform(b2Vec2(m.tx, m.ty), FrameAngle(m));
        // A plain move or turn leaves the matrix alone and the fixtures stay; a change of scale or
        // mirroring shows up here and rebuilds them.
        if (!ComputeToBody(nullptr).NearlyEquals(toBody_, 1e-4f)) Rebuild();
        b2AABB after = FixtureBox(fixtures_, &hasBox);
        // Sleeping bodies the scenery moved onto (or away from) must hear of it.
        if (hadBox && hasBox) after.Combine(before);
        if (hadBox || hasBox) {
            // If the rebuild left no shape, the old box is used, so bodies that rested on it still
            // wake.
            const b2AABB& box = hasBox ? after : before;
            world_->WakeBodiesIn({box.lowerBound.x, box.lowerBound.y},
                                 {box.upperBound.x, box.upperBound.y});
        }
    } else {
        // The body goes first, because CheckGeometry measures against its Box2D transform.
        body_->SyncFromTransform(false);
        CheckGeometry();
    }
}

void Collider2D::TakeStamp() {
    stamp_ = HierarchyStamp(transform());
}

void Collider2D::RefuseMove(const Affine2D& m) {
    WarnOnce(DebugName() + ": moved to (" + Number(m.tx) + ", " + Number(m.ty) +
             ") or scaled beyond what the physics world takes; its shape stays where it was");
}

// Only the last message is remembered: the same one again is dropped, a different one is logged
// and takes its place.
void Collider2D::WarnOnce(const std::string& message) {
    if (message == lastWarning_) return;
    lastWarning_ = message;
    Log::Warning(message);
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
    return false;
}

Rect Collider2D::bounds() const {
    bool any = false;
    b2AABB box = FixtureBox(fixtures_, &any);
    if (!any) {
        Vec3 p = transform()->position();
        // Without fixtures there is no shape to measure, so the box is a point at the object.
        return {p.x, p.y, 0, 0};
    }
    return Rect::MinMax(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // The sensor flag can change on a live fixture, so no rebuild is needed.
    for (b2Fixture* f : fixtures_) f->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == offset_ ||
        !Accept(*this, "offset", offset, Within(offset, kMaxCoordinate), "within 1e5"))
        return;
    offset_ = offset;
    // The offset is part of the fixtures' points, so unlike friction or density it cannot be
    // changed in place.
    Rebuild();
}

void Collider2D::SetDensity(float density) {
    if (density == density_ ||
        !Accept(*this, "density", density, Between(density, 0, kMaxDensity), "between 0 and 1e6"))
        return;
    density_ = density;
    for (b2Fixture* f : fixtures_) f->SetDensity(density);
    // Box2D does not recompute a body's mass when a fixture's density changes, so it is done here.
    if (body_) body_->UpdateMass();
}

void Collider2D::SetFriction(float friction) {
    if (friction == friction_ || !Accept(*this, "friction", friction,
                                         Between(friction, 0, kMaxFriction), "between 0 and 1000"))
        return;
    friction_ = friction;
    // Box2D contacts that already exist keep the friction they were made with; new ones use this
    // value.
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    if (bounciness == bounciness_ ||
        !Accept(*this, "bounciness", bounciness, Between(bounciness, 0, 1), "between 0 and 1"))
        return;
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

}  // namespace engine
