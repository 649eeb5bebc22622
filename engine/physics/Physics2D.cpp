/*
 * Answers point, circle and ray queries by handing Box2D a callback object that filters fixtures
 * by collider and layer, keeps what it finds, and is then read back into the caller's buffer or a
 * RaycastHit2D. The queries reach the world through World(), which attaches waiting colliders
 * first, and give an empty result when no world exists; the gravity and layer settings make the
 * world instead. Single-result overlaps run the buffer versions with one slot, and Raycast begins
 * with such an overlap at its origin. The message relay does not touch the world: it walks the
 * target's components and calls each receiver through Lifecycle::SafeCall.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::Physics2D {

namespace {
// Unbounded rays stop here: far beyond any scene, near enough for float precision.
constexpr float kMaxRayLength = 10000.0f;

// Flushing lets a query find a collider whose attachment was still queued. It does not move bodies
// to their transforms; that takes a step or SyncTransforms.
PhysicsWorld2D* World() {
    PhysicsWorld2D* w = PhysicsWorld2D::Find();
    if (w) w->FlushPending();
    return w;
}

// The fixture's user data holds the collider's address as an integer. Zero comes back as null,
// which the query callbacks skip.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// The mask is shifted as unsigned, so kAllLayers (-1) becomes 32 set bits. Mask 5 (binary 101)
// passes layers 0 and 2. A layer outside 0 to 31 passes no mask, not even kAllLayers, and is never
// used as a shift count.
bool InMask(const Collider2D* c, int mask) {
    int layer = c->gameObject()->layer;  // as code set it, not as of the last step
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u);
}

b2AABB Box(Vec2 lo, Vec2 hi) {
    b2AABB box;
    box.lowerBound.Set(lo.x, lo.y);
    box.upperBound.Set(hi.x, hi.y);
    return box;
}

// Adds a collider once; false when the buffer is full.
bool Collect(std::span<Collider2D*> out, int& n, Collider2D* c) {
    // One collider may own several fixtures, as a polygon cut into triangles does, and Box2D
    // reports each of them.
    for (int i = 0; i < n; ++i)
        if (out[i] == c) return true;
    // Writes before testing the size, so there must be room on entry: callers turn away empty
    // buffers, and the false returned on the last slot ends the query. With one slot, the first
    // collider makes n 1, and 1 < 1 stops it.
    out[n++] = c;
    return n < static_cast<int>(out.size());
}

struct PointQuery final : b2QueryCallback {
    b2Vec2 point;
    int mask = kAllLayers;
    std::span<Collider2D*> out;
    int n = 0;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        // Returning true moves on to the next fixture. The exact test is needed because Box2D's
        // tree reports fixtures by enlarged bounding boxes.
        if (!c || !InMask(c, mask) || !f->TestPoint(point)) return true;
        return Collect(out, n, c);
    }
};

struct CircleQuery final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform at;
    int mask = kAllLayers;
    std::span<Collider2D*> out;
    int n = 0;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !InMask(c, mask)) return true;
        const b2Shape* shape = f->GetShape();
        // A chain shape has one child per edge, while circles, edges and polygons have one child.
        // The first child that overlaps settles it for the whole collider.
        for (int i = 0; i < shape->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, shape, i, at, f->GetBody()->GetTransform()))
                return Collect(out, n, c);
        return true;
    }
};

struct RayQuery final : b2RayCastCallback {
    int mask = kAllLayers;
    Collider2D* hit = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    // The returned number steers Box2D: -1 ignores this fixture, and a fraction cuts the ray off
    // there. Fixtures arrive in no useful order, but the last one accepted is the nearest: after a
    // hit at 0.6, one at 0.3 replaces it and one at 0.8 is no longer accepted.
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !InMask(c, mask)) return -1;  // look through it
        hit = c;
        point = p;
        normal = n;
        fraction = fr;
        return fr;  // only nearer hits from now on
    }
};
}  // namespace

int OverlapPointNonAlloc(Vec2 point, std::span<Collider2D*> results, int layerMask) {
    PhysicsWorld2D* w = World();
    // An empty buffer has to leave here, since Collect would write its first result out of bounds.
    if (!w || results.empty()) return 0;
    PointQuery q;
    q.point.Set(point.x, point.y);
    q.mask = layerMask;
    q.out = results;
    w->b2().QueryAABB(&q, Box(point, point));
    return q.n;
}

Collider2D* OverlapPoint(Vec2 point, int layerMask) {
    Collider2D* one[1] = {nullptr};
    return OverlapPointNonAlloc(point, one, layerMask) ? one[0] : nullptr;
}

int OverlapCircleNonAlloc(Vec2 center, float radius, std::span<Collider2D*> results,
                          int layerMask) {
    PhysicsWorld2D* w = World();
    if (!w || results.empty()) return 0;
    CircleQuery q;
    // A negative radius counts as 0; otherwise the box below would have its lower corner above its
    // upper one.
    q.circle.m_radius = std::max(radius, 0.0f);
    q.at.Set(b2Vec2(center.x, center.y), 0);
    q.mask = layerMask;
    q.out = results;
    Vec2 r{q.circle.m_radius, q.circle.m_radius};
    w->b2().QueryAABB(&q, Box(center - r, center + r));
    return q.n;
}

Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask) {
    Collider2D* one[1] = {nullptr};
    return OverlapCircleNonAlloc(center, radius, one, layerMask) ? one[0] : nullptr;
}

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    Vec2 dir = direction.normalized();
    // Thrown before the world is looked up, so a zero direction is an error even when there is no
    // physics world.
    if (dir == Vec2{}) throw Error("Physics2D::Raycast: the direction is zero");
    RaycastHit2D hit;
    PhysicsWorld2D* w = World();
    if (!w) return hit;
    // Box2D's rays do not see shapes they start in.
    if (Collider2D* inside = OverlapPoint(origin, layerMask)) {
        // Distance and fraction keep their initial values. No surface was crossed, so the normal
        // simply points back along the ray.
        hit.collider = inside;
        hit.rigidbody = inside->attachedRigidbody();
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    float length = std::min(distance, kMaxRayLength);
    // Written as a negation so that a NaN distance leaves here too, along with zero and negative
    // ones. Box2D asserts that a ray has a length.
    if (!(length > 0)) return hit;
    Vec2 end = origin + dir * length;
    RayQuery q;
    q.mask = layerMask;
    w->b2().RayCast(&q, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    if (!q.hit) return hit;
    hit.collider = q.hit;
    hit.rigidbody = q.hit->attachedRigidbody();
    hit.point = {q.point.x, q.point.y};
    hit.normal = {q.normal.x, q.normal.y};
    // Box2D's fraction refers to the capped length: with distance 20 and fraction 0.25 the hit
    // lies 5 units away.
    hit.distance = q.fraction * length;
    // For a distance of 10000 or more, such as the default 1e30, the ray was cut short and the
    // fraction is reported as 0.
    hit.fraction = distance < kMaxRayLength ? q.fraction : 0.0f;
    return hit;
}

RaycastHit2D GetRayIntersection(const Ray& ray, float distance, int layerMask) {
    RaycastHit2D hit;
    PhysicsWorld2D* w = World();
    if (!w) return hit;
    Vec3 o = ray.origin;
    Vec3 d = ray.direction.normalized();
    if (d == Vec3{}) throw Error("Physics2D::GetRayIntersection: the ray's direction is zero");
    float tMax = std::min(distance, kMaxRayLength);
    // The plane test divides by d.z, which is useless this close to 0. The collider's z plays no
    // part on this path. Passing tMax keeps the fraction rule: a capped ray arrives in Raycast
    // with exactly 10000, which also yields 0.
    if (std::fabs(d.z) < 1e-6f) {
        // Along the planes: a ray in the plane it starts in.
        return Raycast({o.x, o.y}, {d.x, d.y}, tMax, layerMask);
    }
    // Each collider may lie in its own plane, so every fixture gets its own crossing distance t.
    // From z = -10 with d.z = 1, a collider at z = 0 is crossed at t = 10. Because d has unit
    // length, t is also the distance in world units.
    struct PlaneQuery final : b2QueryCallback {
        Vec3 o, d;
        float tMax = 0, best = 0;
        int mask = kAllLayers;
        Collider2D* hit = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!c || !InMask(c, mask)) return true;
            float t = (c->transform()->position().z - o.z) / d.z;
            // Drops planes behind the origin or out of reach, and those no nearer than the best
            // hit. At equal t the fixture reported first stays.
            if (t < 0 || t > tMax || (hit && t >= best)) return true;
            Vec3 p = o + d * t;
            if (!f->TestPoint(b2Vec2(p.x, p.y))) return true;
            hit = c;
            best = t;
            return true;
        }
    } q;
    q.o = o;
    q.d = d;
    q.tMax = tMax;
    q.mask = layerMask;
    Vec3 end = o + d * tMax;
    Vec2 lo{std::min(o.x, end.x), std::min(o.y, end.y)};
    Vec2 hi{std::max(o.x, end.x), std::max(o.y, end.y)};
    // The box is the ray's shadow on the xy plane. Each crossing point with t from 0 to tMax falls
    // inside it, so no candidate is missed; a ray straight along z gives a box of zero size.
    w->b2().QueryAABB(&q, Box(lo, hi));
    if (!q.hit) return hit;
    Vec3 p = o + d * q.best;
    hit.collider = q.hit;
    hit.rigidbody = q.hit->attachedRigidbody();
    hit.point = {p.x, p.y};
    hit.distance = q.best;
    hit.fraction = distance < kMaxRayLength ? q.best / distance : 0.0f;
    return hit;
}

Vec2 gravity() {
    b2Vec2 g = PhysicsWorld2D::Get().b2().GetGravity();
    return {g.x, g.y};
}

void SetGravity(Vec2 g) {
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    w.b2().SetGravity(b2Vec2(g.x, g.y));
    // Box2D does not apply gravity to sleeping bodies, so without this they would stay at rest
    // under the new value.
    for (b2Body* b = w.b2().GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld2D& w = PhysicsWorld2D::Get();
    // Colliding is the opposite of ignoring, so equal values mean a change is due. If the pair is
    // already ignored and ignore is true, false != true returns early and nothing is refiltered.
    if (w.matrix().Collides(layer1, layer2) != ignore) return;
    w.matrix().SetCollides(layer1, layer2, !ignore);
    // Contacts that already exist keep their old verdict until refiltered; this makes Box2D ask
    // the contact filter about them again.
    for (Collider2D* c : w.colliders())
        if (c->layer() == layer1 || c->layer() == layer2)
            for (b2Fixture* f : c->fixtures()) f->Refilter();
}

bool GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsWorld2D::Get().matrix().Collides(layer1, layer2);
}

void SyncTransforms() {
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->SyncTransforms();
}

namespace {
// Calls a data-callable method named `message` on each active, enabled component of the
// target; the argument is `other` when the method takes an object.
int CallByName(GameObject* target, std::string_view message, Collider2D* other) {
    int calls = 0;
    Ref<Collider2D> otherRef(other);
    // A called method may add or remove components, so the size and the element are read afresh on
    // each turn instead of holding an iterator.
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        const MethodInfo* m = c->classInfo().FindMethod(message);
        // A method whose argument is neither absent nor an object is passed over and not counted.
        if (!m || (m->arg != ArgKind::None && m->arg != ArgKind::Object)) continue;
        MethodArg arg;
        if (m->arg == ArgKind::Object) arg = static_cast<Object*>(otherRef.get());
        Lifecycle::SafeCall(c, m->name.c_str(), [&] { m->invoke(*c, arg); });
        ++calls;
    }
    return calls;
}

// Calls fn on each active, enabled component except the Transform and returns the count. The count
// includes components that do nothing with the call.
template <class Fn>
int CallEach(GameObject* target, const char* what, Fn&& fn) {
    int calls = 0;
    for (size_t i = 0; i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (!c->isActiveAndEnabled() || dynamic_cast<Transform*>(c)) continue;
        Lifecycle::SafeCall(c, what, [&] { fn(c); });
        ++calls;
    }
    return calls;
}
}  // namespace

// The three contact names go to the matching virtual methods with the full collision. Any other
// name is looked up by CallByName, which can pass on only the touched collider.
int SendCollisionMessage(GameObject* target, std::string_view message,
                         const Collision2D& collision) {
    if (!target) return 0;
    if (message == "OnCollisionEnter2D")
        return CallEach(target, "OnCollisionEnter2D",
                        [&](Component* c) { c->OnCollisionEnter2D(collision); });
    if (message == "OnCollisionStay2D")
        return CallEach(target, "OnCollisionStay2D",
                        [&](Component* c) { c->OnCollisionStay2D(collision); });
    if (message == "OnCollisionExit2D")
        return CallEach(target, "OnCollisionExit2D",
                        [&](Component* c) { c->OnCollisionExit2D(collision); });
    return CallByName(target, message, collision.collider);
}

int SendTriggerMessage(GameObject* target, std::string_view message, Collider2D* other) {
    if (!target) return 0;
    if (message == "OnTriggerEnter2D")
        return CallEach(target, "OnTriggerEnter2D",
                        [&](Component* c) { c->OnTriggerEnter2D(other); });
    if (message == "OnTriggerStay2D")
        return CallEach(target, "OnTriggerStay2D",
                        [&](Component* c) { c->OnTriggerStay2D(other); });
    if (message == "OnTriggerExit2D")
        return CallEach(target, "OnTriggerExit2D",
                        [&](Component* c) { c->OnTriggerExit2D(other); });
    // A name that no component knows ends here with a count of 0.
    return CallByName(target, message, other);
}

}  // namespace engine::Physics2D

namespace engine {
GameObject* Collision2D::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
}  // namespace engine
