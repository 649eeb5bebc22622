/*
 * Keeps a table of touching collider pairs and turns its changes from step to step into queued
 * calls. OnBeginContact records the impact velocity during the step. Gather, run after the step,
 * marks the pairs still touching, queues enter or stay for them and exit for entered pairs left
 * unmarked, which it then drops; Dispatch makes the calls. Colliders that leave take a separate
 * route, ColliderLeaving and then FlushLeaving. Serials tie a queued enter or stay to the pair it
 * was made for, so it is skipped once that pair has ended.
 */
#include "engine/physics/ContactTracker.h"

#include <box2d/box2d.h>
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
Vec2 V2(b2Vec2 v) {
    return {v.x, v.y};
}

Vec2 PointVelocity(const b2Body* body, b2Vec2 p) {
    return V2(body->GetLinearVelocityFromWorldPoint(p));
}

// The view from the other side.
Collision2D Flipped(const Collision2D& c) {
    Collision2D f = c;
    std::swap(f.collider, f.otherCollider);
    std::swap(f.rigidbody, f.otherRigidbody);
    f.relativeVelocity = -c.relativeVelocity;
    for (int i = 0; i < f.contactCount; ++i) {
        ContactPoint2D& p = f.contacts[i];
        p.normal = -p.normal;
        p.relativeVelocity = -p.relativeVelocity;
        std::swap(p.collider, p.otherCollider);
        std::swap(p.rigidbody, p.otherRigidbody);
    }
    return f;
}

// Fills the view as collider a sees it, without contact points. The velocity is the difference of
// the bodies' own velocities, a missing body counting as at rest; FillFromContact replaces it with
// the velocity at the first contact point.
void BasicView(Collision2D& v, Collider2D* a, Collider2D* b) {
    v.collider = b;
    v.otherCollider = a;
    v.rigidbody = b->attachedRigidbody();
    v.otherRigidbody = a->attachedRigidbody();
    v.contactCount = 0;
    Vec2 va = v.otherRigidbody ? v.otherRigidbody->velocity() : Vec2{};
    Vec2 vb = v.rigidbody ? v.rigidbody->velocity() : Vec2{};
    v.relativeVelocity = vb - va;
}

// Calls the components on the collider's own object first, then those on its body's object if that
// is a different one.
template <class Call>
void ForEachReceiver(Collider2D* side, const Call& call) {
    GameObject* objects[2] = {side->gameObject(), nullptr};
    if (Rigidbody2D* rb = side->attachedRigidbody())
        if (rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
    Ref<Collider2D> alive(side);
    for (GameObject* go : objects) {
        if (!go) continue;
        // Goes by index and reads the size anew each time, because a call may change the component
        // list during the loop.
        for (size_t i = 0; i < go->components().size(); ++i) {
            if (!alive) return;
            Component* c = go->components()[i].get();
            if (c->isActiveAndEnabled() && c != go->transform()) call(c);
        }
    }
}
}  // namespace

// Orders the two ids so that a pair has one key whichever way round it is reported: ids 9 and 4
// give Key{4, 9} with swapped set, and Touch then stores y as the pair's a.
ContactTracker::Key ContactTracker::MakeKey(Collider2D* x, Collider2D* y, bool* swapped) {
    uint64_t ix = x->instanceId(), iy = y->instanceId();
    *swapped = iy < ix;
    return *swapped ? Key{iy, ix} : Key{ix, iy};
}

// Finds or creates the pair. It doesn't set seenStep, so a pair made by OnBeginContact that no
// longer touches when Gather runs is dropped without an enter or an exit.
ContactTracker::Pair& ContactTracker::Touch(Collider2D* x, Collider2D* y, bool trigger) {
    bool swapped;
    Key key = MakeKey(x, y, &swapped);
    auto [it, inserted] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (inserted) {
        p.a = swapped ? y : x;
        p.b = swapped ? x : y;
        p.serial = nextSerial_++;
        p.trigger = trigger;
    } else if (p.trigger != trigger) {
        // A collider became (or stopped being) a trigger while touching: the old kind of
        // contact ends, the new one begins.
        if (p.entered) queue_.push_back(ExitOf(key, p));
        // Changed only after ExitOf has copied the old flag and serial. With entered cleared,
        // Gather queues an enter of the new kind, which lands behind that exit in the queue.
        p.trigger = trigger;
        p.entered = false;
        p.hasImpact = false;
        p.serial = nextSerial_++;
    }
    return p;
}

void ContactTracker::OnBeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Pair& p = Touch(ca, cb, trigger);
    // Colliders may touch through several fixtures; the first contact to begin sets the impact,
    // and later ones leave it alone.
    if (p.entered || p.hasImpact) return;
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    // Sensor contacts carry no manifold points, so the midpoint between the two centers of mass
    // stands in as the place to measure.
    b2Vec2 at = 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    if (contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        at = wm.points[0];
    }
    Vec2 rel = PointVelocity(bb, at) - PointVelocity(ba, at);  // fixture B's minus A's
    // Stored as b's velocity minus a's. If fixture B falls at (0, -5) onto a resting A, the impact
    // is (0, -5) when the pair's a is A's collider and (0, 5) when it is B's.
    p.impact = p.a.get() == ca ? rel : -rel;
    p.hasImpact = true;
}

// Fills the pair's view from a solid contact. Fixture order is independent of the pair's a and b,
// so bodies and normal are matched up first: with a as fixture A and b resting on top of it,
// Box2D's normal (0, 1) becomes (0, -1), pointing toward a.
void ContactTracker::FillFromContact(Pair& p, b2Contact* contact) {
    Collider2D* a = p.a.get();
    Collider2D* b = p.b.get();
    bool aIsA = ColliderOf(contact->GetFixtureA()) == a;
    b2Body* bodyA = (aIsA ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    b2Body* bodyB = (aIsA ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Manifold* m = contact->GetManifold();
    // Box2D's normal points from fixture A to fixture B; the view's points toward `a`.
    Vec2 normal = aIsA ? -V2(wm.normal) : V2(wm.normal);
    Collision2D& v = p.view;
    BasicView(v, a, b);
    v.contactCount = std::min(m->pointCount, Collision2D::kMaxContacts);
    for (int i = 0; i < v.contactCount; ++i) {
        ContactPoint2D& cp = v.contacts[i];
        cp.point = V2(wm.points[i]);
        cp.normal = normal;
        cp.separation = wm.separations[i];
        cp.normalImpulse = m->points[i].normalImpulse;
        cp.tangentImpulse = m->points[i].tangentImpulse;
        cp.relativeVelocity =
            PointVelocity(bodyB, wm.points[i]) - PointVelocity(bodyA, wm.points[i]);
        cp.collider = b;
        cp.otherCollider = a;
        cp.rigidbody = v.rigidbody;
        cp.otherRigidbody = v.otherRigidbody;
    }
    if (v.contactCount > 0) v.relativeVelocity = v.contacts[0].relativeVelocity;
    p.viewStep = step_;
}

void ContactTracker::Gather(b2World& world, std::span<Rigidbody2D* const> bodies,
                            const CollisionMatrix& matrix) {
    // Advancing the counter makes every mark from the previous step stale at once, with no need to
    // reset the pairs.
    ++step_;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        Collider2D* ca = ColliderOf(c->GetFixtureA());
        Collider2D* cb = ColliderOf(c->GetFixtureB());
        if (!ca || !cb) continue;
        bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        Pair& p = Touch(ca, cb, trigger);
        p.seenStep = step_;
        // When several contacts belong to one pair, the first one in the list supplies the view
        // for this step.
        if (!trigger && p.viewStep != step_) FillFromContact(p, c);
    }

    // Box2D makes no contacts between a kinematic body and a static or kinematic one, not
    // even for sensors; triggers still need to hear of them.
    struct Overlaps : b2QueryCallback {
        ContactTracker* tracker;
        const CollisionMatrix* matrix;
        b2Fixture* fixture;
        bool ReportFixture(b2Fixture* g) override {
            b2Body* own = fixture->GetBody();
            b2Body* other = g->GetBody();
            // Dynamic bodies are left out because Box2D does make contacts for them, which the
            // loop above has handled. Returning true keeps the query going.
            if (other == own || other->GetType() == b2_dynamicBody) return true;
            if (!fixture->IsSensor() && !g->IsSensor()) return true;
            Collider2D* cf = ColliderOf(fixture);
            Collider2D* cg = ColliderOf(g);
            // An AABB query applies no collision filter, so the layers are checked here.
            if (!cf || !cg || cf == cg || !matrix->Collides(cf->layer(), cg->layer())) return true;
            // The query only compares bounding boxes; this tests the actual shapes.
            if (!b2TestOverlap(fixture->GetShape(), 0, g->GetShape(), 0, own->GetTransform(),
                               other->GetTransform()))
                return true;
            // Two kinematic bodies can find each other from both sides; Touch maps both finds to
            // the same pair.
            tracker->Touch(cf, cg, true).seenStep = tracker->step_;
            return true;
        }
    } overlaps;
    overlaps.tracker = this;
    overlaps.matrix = &matrix;
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->b2();
        if (!body || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            overlaps.fixture = f;
            world.QueryAABB(&overlaps, f->GetAABB(0));
        }
    }

    for (auto& [key, p] : pairs_) {
        Collider2D* a = p.a.get();
        Collider2D* b = p.b.get();
        if (!a || !b) {
            // Erasing here would invalidate the loop's iterator, so keys are collected and erased
            // afterward. A pair with a missing collider goes without an exit, since ExitOf needs
            // both.
            ended_.push_back(key);
            continue;
        }
        if (p.seenStep != step_) {
            if (p.entered) queue_.push_back(ExitOf(key, p));
            ended_.push_back(key);
            continue;
        }
        // Trigger pairs never pass through FillFromContact and get the plain view.
        if (p.viewStep != step_) BasicView(p.view, a, b);
        Queued q;
        q.key = key;
        q.serial = p.serial;
        q.call = p.entered ? Call::Stay : Call::Enter;
        q.trigger = p.trigger;
        q.a = p.a;
        q.b = p.b;
        q.view = p.view;
        // An enter tells how hard the bodies met, before the step pulled them apart.
        if (!p.entered && p.hasImpact) {
            q.view.relativeVelocity = p.impact;
            for (int i = 0; i < q.view.contactCount; ++i)
                q.view.contacts[i].relativeVelocity = p.impact;
        }
        // Set after the call kind and impact were chosen from it, so the next step yields a stay.
        p.entered = true;
        queue_.push_back(q);
    }
    for (const Key& k : ended_) pairs_.erase(k);
    ended_.clear();
}

void ContactTracker::Dispatch() {
    dispatching_.clear();
    // The loop walks its own vector, so anything queued by a call waits for the next Dispatch.
    dispatching_.swap(queue_);
    for (const Queued& q : dispatching_) {
        if (q.call != Call::Exit) {
            // A call made earlier in this pass may have ended the pair (a collider left).
            auto it = pairs_.find(q.key);
            // Exits skip this check because their pair is already erased or carries a new serial.
            if (it == pairs_.end() || it->second.serial != q.serial) continue;
        }
        DispatchOne(q);
    }
    dispatching_.clear();
}

// Tells a's side first, then b's, leaving out the side marked as leaving. Makes no call if either
// collider is already gone.
void ContactTracker::DispatchOne(const Queued& q) {
    Collider2D* a = q.a.get();
    Collider2D* b = q.b.get();
    if (!a || !b) return;
    if (q.trigger) {
        Ref<Collider2D> ra = q.a, rb = q.b;
        auto send = [&](Collider2D* side, const Ref<Collider2D>& other) {
            ForEachReceiver(side, [&](Component* c) {
                // Read again for each component, since an earlier call may have destroyed the
                // other collider.
                Collider2D* o = other.get();
                if (!o) return;
                switch (q.call) {
                    case Call::Enter:
                        Lifecycle::SafeCall(c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(o); });
                        break;
                    case Call::Stay:
                        Lifecycle::SafeCall(c, "OnTriggerStay2D", [&] { c->OnTriggerStay2D(o); });
                        break;
                    case Call::Exit:
                        Lifecycle::SafeCall(c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(o); });
                        break;
                }
            });
        };
        if (a != q.leaving) send(a, rb);
        // Both refs are tested again because the calls to a's side may have destroyed either
        // collider.
        if (rb && ra && rb.get() != q.leaving) send(rb.get(), ra);
        return;
    }
    auto send = [&](Collider2D* side, const Collision2D& view) {
        ForEachReceiver(side, [&](Component* c) {
            switch (q.call) {
                case Call::Enter:
                    Lifecycle::SafeCall(c, "OnCollisionEnter2D",
                                        [&] { c->OnCollisionEnter2D(view); });
                    break;
                case Call::Stay:
                    Lifecycle::SafeCall(c, "OnCollisionStay2D",
                                        [&] { c->OnCollisionStay2D(view); });
                    break;
                case Call::Exit:
                    Lifecycle::SafeCall(c, "OnCollisionExit2D",
                                        [&] { c->OnCollisionExit2D(view); });
                    break;
            }
        });
    };
    Ref<Collider2D> rb = q.b;
    if (a != q.leaving) send(a, q.view);
    if (rb && q.a && rb.get() != q.leaving) send(rb.get(), Flipped(q.view));
}

// Both colliders must still exist, as BasicView reads their bodies. An exit therefore has no
// contact points.
ContactTracker::Queued ContactTracker::ExitOf(const Key& key, const Pair& p) {
    Queued q;
    q.key = key;
    q.serial = p.serial;
    q.call = Call::Exit;
    q.trigger = p.trigger;
    q.a = p.a;
    q.b = p.b;
    BasicView(q.view, p.a.get(), p.b.get());
    return q;
}

// Pairs that had not entered vanish silently, because no enter was ever queued for them.
void ContactTracker::ColliderLeaving(Collider2D* collider) {
    for (auto& [key, p] : pairs_) {
        if (p.a.get() != collider && p.b.get() != collider) continue;
        if (p.entered && p.a && p.b) {
            Queued q = ExitOf(key, p);
            q.leaving = collider;
            leaving_.push_back(q);
        }
        // Removing the pair now also cancels its enter or stay still waiting in Dispatch.
        ended_.push_back(key);
    }
    for (const Key& k : ended_) pairs_.erase(k);
    ended_.clear();
}

void ContactTracker::FlushLeaving() {
    if (leaving_.empty()) return;
    std::vector<Queued> calls;
    // Taken out first, so colliders that leave during these calls are added to leaving_ for the
    // next flush without disturbing the loop. When quitting, the batch is simply discarded.
    calls.swap(leaving_);
    // While the application quits everything leaves at once; nobody needs to hear of it.
    if (Application::isQuitting()) return;
    for (const Queued& q : calls) DispatchOne(q);
}

// Leaves dispatching_ alone, as Dispatch may be walking it; its remaining enters and stays then
// find no pair. Serials keep counting, so new pairs can't match old calls.
void ContactTracker::Clear() {
    pairs_.clear();
    queue_.clear();
    leaving_.clear();
}

}  // namespace engine
