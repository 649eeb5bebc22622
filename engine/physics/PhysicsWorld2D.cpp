/*
 * Drives one Box2D world and the components registered with it, which it points to but does not
 * own. SyncIn carries transforms into Box2D and serves both SyncTransforms and OnFixedStep; the
 * latter then steps, writes poses back, breaks joints and dispatches contacts last. Colliders that
 * cannot attach at once wait in pendingAttach_ until a sync or a query flushes them. The sync and
 * write-back passes share one cached parent view, which is dropped at the borders of each pass
 * because it is valid only while the transforms above it stay put.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Box2D reports contacts in the middle of Step, while its world is locked against changes. The
// tracker is told here, and OnFixedStep runs its Dispatch after the step.
class ContactListener2D final : public b2ContactListener {
public:
    explicit ContactListener2D(ContactTracker& tracker) : tracker_(tracker) {}
    void BeginContact(b2Contact* contact) override { tracker_.OnBeginContact(contact); }

private:
    ContactTracker& tracker_;
};

// Layers decide which fixtures meet; Box2D's own category bits hold only 16 layers.
class ContactFilter2D final : public b2ContactFilter {
public:
    explicit ContactFilter2D(const CollisionMatrix& matrix) : matrix_(matrix) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        auto* ca = reinterpret_cast<Collider2D*>(a->GetUserData().pointer);
        auto* cb = reinterpret_cast<Collider2D*>(b->GetUserData().pointer);
        // A fixture without a collider meets everything.
        return !ca || !cb || matrix_.Collides(ca->layer(), cb->layer());
    }

private:
    const CollisionMatrix& matrix_;
};

namespace {
// A missing section or key quietly gives the default. A value that is present but not two numbers
// gives the default too, with an error in the log.
b2Vec2 GravityFromSettings() {
    b2Vec2 g(0.0f, -9.81f);
    const auto& raw = ProjectSettings::Get().raw;
    if (!raw.is_object() || !raw.contains("physics")) return g;
    const auto& section = raw["physics"];
    if (!section.is_object() || !section.contains("gravity")) return g;
    const auto& v = section["gravity"];
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return b2Vec2(v[0].get<float>(), v[1].get<float>());
    Log::Error("project.json: physics.gravity: expected [x, y], got " + v.dump() +
               "; using (0, -9.81)");
    return g;
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    // An item that is not in the list is ignored. Erasing keeps the order of the rest, so bodies_
    // stays sorted after a removal.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

PhysicsWorld2D::PhysicsWorld2D() {
    world_ = std::make_unique<b2World>(GravityFromSettings());
    listener_ = std::make_unique<ContactListener2D>(contacts_);
    filter_ = std::make_unique<ContactFilter2D>(matrix_);
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    b2BodyDef def;
    // A default b2BodyDef describes a static body at the origin. It gets no fixtures here, so
    // nothing can collide with it.
    ground_ = world_->CreateBody(&def);
    const auto& raw = ProjectSettings::Get().raw;
    if (raw.is_object() && raw.contains("physics")) matrix_.Load(raw["physics"]);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components normally leave before the world goes (scenes unload first); any that did
    // not must not touch the freed Box2D objects.
    for (Rigidbody2D* b : bodies_) {
        b->body_ = nullptr;
        b->world_ = nullptr;
    }
    for (Collider2D* c : colliders_) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->body_ = nullptr;
        c->world_ = nullptr;
    }
    for (Joint2D* j : joints_) j->WorldGone();
    // Members are destroyed in reverse order of declaration, so the listener goes before world_,
    // which must not keep a pointer to it.
    world_->SetContactListener(nullptr);
}

PhysicsWorld2D& PhysicsWorld2D::Get() {
    return Runtime::current().GetOrAddSystem<PhysicsWorld2D>();
}

// Null means either that no runtime is current or that its physics world has not been made yet.
PhysicsWorld2D* PhysicsWorld2D::Find() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->GetSystem<PhysicsWorld2D>() : nullptr;
}

void PhysicsWorld2D::AddBody(Rigidbody2D* body) {
    bodies_.push_back(body);
    // The new body sits at the end whatever its depth, until the next sync sorts the list.
    bodiesDirty_ = true;
}
void PhysicsWorld2D::RemoveBody(Rigidbody2D* body) {
    RemoveFrom(bodies_, body);
}
void PhysicsWorld2D::AddCollider(Collider2D* collider) {
    colliders_.push_back(collider);
}
void PhysicsWorld2D::RemoveCollider(Collider2D* collider) {
    RemoveFrom(colliders_, collider);
    // A collider can leave while still waiting; a pointer left here would be used by the next
    // flush.
    RemoveFrom(pendingAttach_, collider);
}
void PhysicsWorld2D::AddJoint(Joint2D* joint) {
    joints_.push_back(joint);
}
void PhysicsWorld2D::RemoveJoint(Joint2D* joint) {
    RemoveFrom(joints_, joint);
    // A joint may be removed while another one breaks, so it must leave this queue as well.
    RemoveFrom(breaking_, joint);
}

void PhysicsWorld2D::QueueAttach(Collider2D* collider) {
    if (std::find(pendingAttach_.begin(), pendingAttach_.end(), collider) == pendingAttach_.end())
        pendingAttach_.push_back(collider);
}

void PhysicsWorld2D::FlushPending() {
    if (pendingAttach_.empty()) return;
    std::vector<Collider2D*> pending;
    // The swap empties the queue first, so colliders queued during an Attach go into a fresh list
    // for the next flush and do not disturb this loop.
    pending.swap(pendingAttach_);
    for (Collider2D* c : pending)
        if (c->isActiveAndEnabled() && c->needsAttach()) c->Attach();
}

void PhysicsWorld2D::SortBodies() {
    // A stable sort keeps bodies of equal depth in their present order.
    std::stable_sort(
        bodies_.begin(), bodies_.end(),
        [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth() < b->depth(); });
    bodiesDirty_ = false;
}

void PhysicsWorld2D::SyncIn(bool startMoves, float dt) {
    FlushPending();
    // Moving bodies to their transforms moves no transform, so parents' stamps keep.
    parentViewValid_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->SyncInPass();
    parentViewValid_ = false;
    for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->SyncFromTransform();
    // Once every body stands where its transform is: a joint built again between a synced
    // and a stale body would tie them at the wrong place.
    if (jointShapesChanged_) {
        // Cleared before the joints follow, so a mark set during that work survives until the next
        // sync. The loop uses a copy because joints may leave or join joints_ meanwhile.
        jointShapesChanged_ = false;
        const std::vector<Joint2D*> joints = joints_;
        for (Joint2D* j : joints) j->FollowBodyShapes();
    }
    // The write-back after the step needs parents first, and this is the last place before it
    // where the order is restored.
    if (bodiesDirty_) SortBodies();
    if (startMoves)
        for (Rigidbody2D* b : bodies_)
            if (b->movedThisStep()) b->BeginKinematicMove(dt);
}

void PhysicsWorld2D::SyncTransforms() {
    SyncIn(false, lastStep_);
}

void PhysicsWorld2D::OnFixedStep(float dt) {
    lastStep_ = dt;
    SyncIn(true, dt);

    world_->Step(dt, kVelocityIterations, kPositionIterations);
    ++stepCount_;

    // Parents before children, so a child body is placed under its parent's new pose.
    // Parents come first, so each body's stamp is taken once everything above it is written.
    parentViewValid_ = false;
    for (Rigidbody2D* b : bodies_) {
        // EndKinematicMove runs only for bodies that moved this step, and its result tells the
        // write-back whether a move ended.
        bool moved = b->movedThisStep() && b->EndKinematicMove();
        b->WriteBackInPass(moved);
    }
    parentViewValid_ = false;
    // The write-back may have changed transforms above these colliders. Fresh stamps keep the next
    // sync from taking that for a move made by code.
    for (Collider2D* c : colliders_) c->RefreshStamp();

    // Overloaded joints are first collected and then broken, since Break may change joints_. Each
    // is popped before its Break, so a removal from breaking_ during the call cannot upset the
    // loop.
    for (Joint2D* j : joints_)
        if (j->breakable() && j->CheckBreak(dt)) breaking_.push_back(j);
    while (!breaking_.empty()) {
        Joint2D* j = breaking_.back();
        breaking_.pop_back();
        j->Break();
    }

    contacts_.Gather(*world_, bodies_, matrix_);
    contacts_.Dispatch();
}

// Siblings that follow one another reuse a single hierarchy walk. A new parent replaces the view
// and clears hasAffine, so the old parent's matrix cannot be returned for it.
const PhysicsWorld2D::ParentView& PhysicsWorld2D::PassParent(const Transform* parent) {
    if (!parentViewValid_ || parentView_.parent != parent) {
        parentView_.parent = parent;
        parentView_.stamp = HierarchyStamp(parent, &parentView_.depth);
        parentView_.hasAffine = false;
        parentViewValid_ = true;
    }
    return parentView_;
}

const PhysicsWorld2D::ParentView& PhysicsWorld2D::PassParentAffine(const Transform* parent) {
    // Must come first: it settles which parent the view describes, and with that whether the
    // stored matrix still applies.
    PassParent(parent);
    if (!parentView_.hasAffine) {
        parentView_.affine = parent ? WorldAffine(parent) : Affine2D{};
        parentView_.inverse = parentView_.affine.Inverse();
        parentView_.hasAffine = true;
    }
    return parentView_;
}

void PhysicsWorld2D::TransformWritten(const Transform* t) {
    // Only a transform with children can be the kept parent or above it.
    if (parentViewValid_ && t->childCount() > 0) parentViewValid_ = false;
}

void PhysicsWorld2D::WakeBodiesIn(Vec2 lower, Vec2 upper) {
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
            // Goes on to the next fixture. The tree's boxes are slightly enlarged, so a body just
            // outside the given box may be woken too.
            return true;
        }
    } waker;
    b2AABB box;
    box.lowerBound.Set(lower.x, lower.y);
    box.upperBound.Set(upper.x, upper.y);
    world_->QueryAABB(&waker, box);
}

}  // namespace engine
