/*
 * Keeps a Box2D body and a scene transform in step: enabling builds a b2Body from the stored
 * settings, disabling saves its velocities and frees it. Stamps of the transform hierarchy carry
 * the two-way sync: a stamp that differs from stamp_ means code moved the object, so the body
 * follows, and after each write to the transform the stamp is taken again so the body's own motion
 * is not read back as a move. Setters store the value first and pass it on only while body_ is
 * set. Changes that affect mass end in UpdateMass, which rebuilds mass, centre and inertia from
 * the fixtures and tells the joints. Angles are radians in Box2D, in FrameAngle and in
 * shownAngle_, and degrees in the other stored fields and the public calls.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Frame2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

ENGINE_REGISTER(Rigidbody2D)

void Rigidbody2D::Reflect(Reflector<Rigidbody2D>& r) {
    // The fields are bound to the members, not to the setters, so writing one does not by itself
    // reach a live b2Body. CreateBody tests the ranges again through RefusedSettings before it
    // hands the values to Box2D.
    r.Field("bodyType", &Rigidbody2D::bodyType_)
        .Field("useAutoMass", &Rigidbody2D::useAutoMass_)
        .Field("mass", &Rigidbody2D::mass_, FieldRange::Between(0, kMaxMass))
        .Field("drag", &Rigidbody2D::drag_, FieldRange::Between(0, kMaxDrag))
        .Field("angularDrag", &Rigidbody2D::angularDrag_, FieldRange::Between(0, kMaxDrag))
        .Field("gravityScale", &Rigidbody2D::gravityScale_, FieldRange::Within(kMaxGravityScale))
        .Field("freezeRotation", &Rigidbody2D::freezeRotation_)
        .Field("sleepMode", &Rigidbody2D::sleepMode_)
        .Field("velocity", &Rigidbody2D::velocity_, FieldRange::Within(kMaxSpeed))
        .Field("angularVelocity", &Rigidbody2D::angularVelocity_, FieldRange::Within(kMaxSpeed))
        .Field("useAutoCenterOfMass", &Rigidbody2D::useAutoCenterOfMass_)
        .Field("centerOfMass", &Rigidbody2D::centerOfMass_, FieldRange::Within(kMaxCoordinate))
        .Field("useAutoInertia", &Rigidbody2D::useAutoInertia_)
        .Field("inertia", &Rigidbody2D::inertia_, FieldRange::Between(0, kMaxInertia));
    r.Method("WakeUp", &Rigidbody2D::WakeUp)
        .Method("Sleep", &Rigidbody2D::Sleep)
        .Method("SetKinematic", &Rigidbody2D::SetKinematic);
}

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
// A world matrix seen from the rigid frame Box2D gives the body: what is left of it is the
// scale and mirror the body's shapes and anchors are built with.
Affine2D ShapeInFrame(const Affine2D& m) {
    // The inverse of the rigid frame cancels position and rotation. An object scaled by (2, 1) and
    // turned 90 degrees gives a plain (2, 1) scale here, whatever its place. The translation left
    // over is only rounding, so it is set to zero and cannot upset the comparison in
    // SyncFromStamp.
    Affine2D shape = Affine2D::Rigid({m.tx, m.ty}, FrameAngle(m)).Inverse() * m;
    shape.tx = shape.ty = 0;
    return shape;
}
b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V2(b2Vec2 v) {
    return {v.x, v.y};
}

using physics_limits::Between;
using physics_limits::Number;
using physics_limits::Within;

using physics_limits::Accept;
}  // namespace

// The count changes at both ends of a body's life, since either can change which body is the
// nearest one above a collider.
Rigidbody2D::Rigidbody2D() {
    ++bodiesMadeOrFreed_;
}

// After OnDisable body_ is null and only the count changes; a body still in the world is taken out
// of Box2D here, so no b2Body keeps a user data pointer to a freed object.
Rigidbody2D::~Rigidbody2D() {
    ++bodiesMadeOrFreed_;
    if (body_ && world_) DestroyBody();
}

// ---- joining and leaving the world ----

void Rigidbody2D::OnEnable() {
    // The order matters: the body must exist before colliders can put fixtures on it, the fixtures
    // must be there before UpdateMass can weigh them, and joints come last so that they meet a
    // body with its final mass.
    world_ = &PhysicsWorld2D::Get();
    if (!CreateBody()) return;  // stays out of the world: its colliders and joints wait
    world_->AddBody(this);
    // Colliders below that belong to this body (not to a body nearer to them) move onto it.
    for (Collider2D* c : GetComponentsInChildren<Collider2D>()) {
        if (!c->isActiveAndEnabled()) continue;
        // Walks up from the collider's own object to the first body that is not being destroyed. A
        // disabled body still counts as nearest, so its colliders wait for it instead of moving to
        // a body higher up.
        Rigidbody2D* nearest = nullptr;
        for (GameObject* o = c->gameObject(); o && !nearest; o = o->parent()) {
            Rigidbody2D* r = o->GetComponent<Rigidbody2D>();
            if (r && !r->isDestroying()) nearest = r;
        }
        if (nearest == this) {
            c->MarkNeedsAttach();
            world_->QueueAttach(c);
        }
    }
    // Attaches the queued colliders now rather than later, because the mass computed next is read
    // from the body's fixtures.
    world_->FlushPending();
    UpdateMass();
    // Joints that name this body, and those of its own object that waited for a body.
    std::vector<Joint2D*> joints = joints_;
    for (Joint2D* j : GetComponents<Joint2D>())
        if (std::find(joints.begin(), joints.end(), j) == joints.end()) joints.push_back(j);
    // Runs over a copy, so the loop stays valid if a joint adds or removes its link in joints_
    // during the call.
    for (Joint2D* j : joints)
        if (j->isActiveAndEnabled()) j->BodyEntered(this);
}

void Rigidbody2D::OnDisable() {
    if (!body_) return;
    DestroyBody();
    if (world_) world_->RemoveBody(this);
}

void Rigidbody2D::OnDestroy() {
    // A copy again: a joint that answers by calling RemoveJointLink would otherwise invalidate the
    // iteration.
    std::vector<Joint2D*> joints = joints_;
    for (Joint2D* j : joints) j->BodyDestroyed(this);
    // Colliders that waited for this body now belong to the next body above, or to none.
    if (!world_) return;
    for (Collider2D* c : GetComponentsInChildren<Collider2D>(true))
        if (c->isActiveAndEnabled() && c->needsAttach()) world_->QueueAttach(c);
}

// Returns the reason for the first setting that fails, or an empty string when the body can be
// made. The frame comes first, since position and angle are taken from it.
std::string Rigidbody2D::RefusedSettings(const Affine2D& m) const {
    if (!physics_limits::SaneFrame(m))
        return "its place (" + Number(m.tx) + ", " + Number(m.ty) +
               ") or scale is beyond what the physics world takes";
    if (!Within(velocity_, kMaxSpeed) || !Within(angularVelocity_, kMaxSpeed))
        return "its velocity is beyond " + Number(static_cast<float>(kMaxSpeed));
    if (!Between(drag_, 0, kMaxDrag) || !Between(angularDrag_, 0, kMaxDrag))
        return "its drag must be between 0 and " + Number(static_cast<float>(kMaxDrag));
    if (!Within(gravityScale_, kMaxGravityScale)) return "its gravityScale is out of range";
    // Only the magnitude is tested for mass and inertia. Values not above zero are dealt with in
    // UpdateMass, where such a mass counts as 1 and such an inertia as 0.
    if (!Within(mass_, kMaxMass) || !Within(inertia_, kMaxInertia) ||
        !Within(centerOfMass_, kMaxCoordinate))
        return "its mass, inertia or centre of mass is out of range";
    return "";
}

bool Rigidbody2D::CreateBody() {
    Affine2D m = WorldAffine(transform());
    std::string refused = RefusedSettings(m);
    if (!refused.empty()) {
        Log::Error(DebugName() + ": " + refused + "; the body stays out of the physics world");
        return false;
    }
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position.Set(m.tx, m.ty);
    def.angle = FrameAngle(m);
    // Static bodies start without velocity. For the others these are the values DestroyBody saved,
    // so a body that is disabled and enabled again carries on at its former speed.
    if (bodyType_ != RigidbodyType2D::Static) {
        def.linearVelocity = B2(velocity_);
        def.angularVelocity = angularVelocity_ * Mathf::Deg2Rad;
    }
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = freezeRotation_;
    def.allowSleep = sleepMode_ != RigidbodySleepMode2D::NeverSleep;
    def.awake = sleepMode_ != RigidbodySleepMode2D::StartAsleep;
    // Lets code that holds only the b2Body find its component again.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->b2().CreateBody(&def);
    // Angle, shape and stamp record what the transform shows at this moment. The next sync
    // compares against them and finds nothing to do unless something has moved since.
    shownAngle_ = def.angle;
    shape_ = ShapeInFrame(m);
    stamp_ = HierarchyStamp(transform(), &depth_);
    return true;
}

// Needs both body_ and world_. Contacts and joints are told while the b2Body and its fixtures
// still exist; Box2D frees the joints of a body along with it, so the Joint2D objects must let go
// of theirs first. The joint links stay in joints_, which is how OnEnable finds those joints when
// the body returns.
void Rigidbody2D::DestroyBody() {
    ContactTracker& contacts = world_->contacts();
    std::vector<Collider2D*> colliders = colliders_;
    for (Collider2D* c : colliders) contacts.ColliderLeaving(c);
    std::vector<Joint2D*> joints = joints_;
    for (Joint2D* j : joints) j->BodyLeaving(this);
    // Must be read before the b2Body is freed. velocity() and angularVelocity() answer from these
    // fields while the body is out of the world.
    velocity_ = V2(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() * Mathf::Rad2Deg;
    // The fixtures go with the body; the colliders wait for its return.
    for (Collider2D* c : colliders) c->FixturesGone();
    colliders_.clear();
    world_->b2().DestroyBody(body_);
    body_ = nullptr;
    // A move asked for but not yet carried out is dropped with the body and does not resume when
    // it returns.
    hasMovePosition_ = hasMoveRotation_ = false;
    // Comes last, when body_ is already null and isSimulated() is false, so whatever it sets off
    // sees the body as gone.
    contacts.FlushLeaving();
}

// Adding twice is harmless: the list holds each collider once, and GetAttachedColliders copies it
// as it stands.
void Rigidbody2D::AttachCollider(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end())
        colliders_.push_back(c);
}

void Rigidbody2D::DetachCollider(Collider2D* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it != colliders_.end()) colliders_.erase(it);
}

// Links are independent of the b2Body: a joint can be linked while the body is out of the world,
// and OnEnable then reaches it.
void Rigidbody2D::AddJointLink(Joint2D* j) {
    if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
}

void Rigidbody2D::RemoveJointLink(Joint2D* j) {
    auto it = std::find(joints_.begin(), joints_.end(), j);
    if (it != joints_.end()) joints_.erase(it);
}

// ---- following the transform ----

void Rigidbody2D::SyncFromTransform(bool force) {
    if (!body_) return;
    int depth = 0;
    uint64_t stamp = HierarchyStamp(transform(), &depth);
    SyncFromStamp(force, stamp, depth);
}

// Builds the stamp from the parent's, which the pass already has, instead of walking the whole
// hierarchy. It is compared with the same stamp_ that HierarchyStamp fills, so both ways of
// computing it must agree for an unchanged transform.
void Rigidbody2D::SyncInPass() {
    if (!body_ || !world_) return;
    Transform* t = transform();
    const PhysicsWorld2D::ParentView& parent = world_->PassParent(t->parent());
    SyncFromStamp(false, ChildStamp(parent.stamp, t, t->changeCount()), parent.depth + 1);
}

void Rigidbody2D::SyncFromStamp(bool force, uint64_t stamp, int depth) {
    if (!force && stamp == stamp_) return;
    // Stored before the place is checked, so a transform out of range is reported once per change
    // and not at every sync.
    stamp_ = stamp;
    // The world's passes handle parents before children, so a new depth in the hierarchy makes its
    // body order stale.
    if (depth != depth_) {
        depth_ = depth;
        if (world_) world_->MarkBodiesDirty();
    }
    Affine2D m = WorldAffine(transform());
    if (!physics_limits::SaneFrame(m)) {
        // Moved by code beyond what Box2D can hold: the body stays where it was.
        Log::Error(DebugName() + ": moved to (" + Number(m.tx) + ", " + Number(m.ty) +
                   ") or scaled beyond what the physics world takes; the body stays where it was");
        return;
    }
    const Affine2D shape = ShapeInFrame(m);
    // The tolerance absorbs the rounding left when rotation is taken out of the matrix; without it
    // plain turning could count as a change of scale and have joints built again.
    if (!shape.NearlyEquals(shape_, 1e-4f)) {
        // Scaled or mirrored: the anchors of its joints, kept in the body's frame, must follow.
        shape_ = shape;
        ++shapeVersion_;
        if (world_ && !joints_.empty()) world_->MarkJointShapesChanged();
    }
    b2Vec2 p = body_->GetPosition();
    float a = body_->GetAngle();
    // Keep the whole turns the body has made: joint angles count them.
    float target = a + std::remainder(FrameAngle(m) - a, 2 * Mathf::PI);
    // std::remainder picks the shortest way round. With the body at 370 degrees and the transform
    // at 20, the difference of -350 becomes 10 and the target is 380, not 20.
    shownAngle_ = target;
    if (std::fabs(m.tx - p.x) > 1e-6f || std::fabs(m.ty - p.y) > 1e-6f ||
        std::fabs(target - a) > 1e-6f) {
        if (bodyType_ == RigidbodyType2D::Static) {
            // Box2D does not wake what a moved static shape now touches or has left.
            b2AABB box;
            // The box grows to hold the fixtures' bounds before and after the move. A unit box
            // moved from x = 0 to x = 5 wakes bodies from about -0.5 to 5.5, which includes those
            // in between. With no fixtures `any` stays false and nobody is woken.
            box.lowerBound.SetZero();
            box.upperBound.SetZero();
            bool any = false;
            auto add = [&] {
                for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
                    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                        if (any)
                            box.Combine(f->GetAABB(i));
                        else
                            box = f->GetAABB(i), any = true;
                    }
            };
            add();
            body_->SetTransform(b2Vec2(m.tx, m.ty), target);
            add();
            if (any && world_)
                world_->WakeBodiesIn({box.lowerBound.x, box.lowerBound.y},
                                     {box.upperBound.x, box.upperBound.y});
        } else {
            body_->SetTransform(b2Vec2(m.tx, m.ty), target);
            // SetTransform does not wake: a moved body that slept would stay deaf to its
            // new contacts and triggers.
            body_->SetAwake(true);
        }
    }
    // Scale or mirror of the body's own object may have changed its colliders' shapes.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->gameObject() == gameObject()) colliders_[i]->CheckGeometry();
}

void Rigidbody2D::WriteBackInPass(bool moved) {
    if (!body_ || !world_) return;
    Transform* t = transform();
    Transform* parent = t->parent();
    uint64_t parentStamp;
    int depth;
    {
        // Stamp and depth are copied out inside this block, so nothing below depends on the
        // reference staying valid once PassParentAffine is called.
        const PhysicsWorld2D::ParentView& view = world_->PassParent(parent);
        parentStamp = view.stamp;
        depth = view.depth + 1;
    }
    // Sleeping and static bodies have not moved in the step, so their transforms are left alone
    // unless a MovePosition or MoveRotation has just ended.
    if (moved || (bodyType_ != RigidbodyType2D::Static && body_->IsAwake())) {
        const PhysicsWorld2D::ParentView& view = world_->PassParentAffine(parent);
        const Affine2D& p = view.affine;
        Vec2 position = V2(body_->GetPosition());
        float angle = body_->GetAngle();
        // Remembered so that the world is told about the transform only if a value was really
        // written.
        uint32_t changes = t->changeCount();
        // Equal stamps mean that neither this transform nor a parent has changed since the last
        // sync or write. Otherwise, for example when a parent body was written earlier in this
        // pass, the local pose is worked out afresh from the world pose.
        if (ChildStamp(parentStamp, t, changes) == stamp_) {
            // Nothing above it moved since the transform showed `shownAngle_`: turn it by
            // the difference, without taking the angle out of the matrix again.
            Vec2 local = view.inverse.Apply(position);
            Vec3 old = t->localPosition();
            // Skipping equal values keeps the change count, and with it the stamps of everything
            // below, as they were. The local z is kept, since the physics has no say in it.
            if (local.x != old.x || local.y != old.y)
                t->SetLocalPosition({local.x, local.y, old.z});
            float turn = (angle - shownAngle_) * Mathf::Rad2Deg;
            if (turn != 0) {
                // Under a mirrored parent a counter-clockwise turn in the world is a clockwise one
                // in local space. The wrap below turns 175 + 10 = 185 into -175.
                float sign = p.mirrored() ? -1.0f : 1.0f;
                float rotation = t->localRotation() + sign * turn;
                // Wrapped to [-180, 180], which std::remainder leaves as it is: only outside it is
                // the call needed.
                if (rotation < -180.0f || rotation > 180.0f)
                    rotation = std::remainder(rotation, 360.0f);
                t->SetLocalRotation(rotation);
            }
        } else {
            WriteFrame(t, p, position, angle);
        }
        if (t->changeCount() != changes) world_->TransformWritten(t);
        shownAngle_ = angle;
        velocity_ = V2(body_->GetLinearVelocity());
        angularVelocity_ = body_->GetAngularVelocity() * Mathf::Rad2Deg;
    }
    // Taken after the writes above; with the old stamp the next sync would take the body's own
    // motion for a move by code.
    stamp_ = ChildStamp(parentStamp, t, t->changeCount());
    depth_ = depth;
}

// For use after the body and its transform have been set to the same pose, so that the next sync
// leaves them alone.
void Rigidbody2D::RefreshStamp() {
    if (body_) stamp_ = HierarchyStamp(transform(), &depth_);
}

// Rotation and position drop out and scale and mirror remain: on an object scaled by (2, 1) the
// local vector (1, 0) becomes (2, 0), however the object is turned.
Vec2 Rigidbody2D::LocalToBodyVector(Vec2 v) const {
    Affine2D m = WorldAffine(transform());
    Affine2D frame = Affine2D::Rigid({m.tx, m.ty}, FrameAngle(m));
    return (frame.Inverse() * m).ApplyVector(v);
}

// ---- mass ----

void Rigidbody2D::UpdateMass() {
    // Without a body there are no fixtures to weigh, so mass_ and the automatic values keep what
    // they had.
    if (!body_) return;
    // The shapes' own mass distribution, from their densities.
    float shapeMass = 0, shapeInertiaAtOrigin = 0;
    b2Vec2 center(0, 0);
    // Shapes without density still spread a mass set by hand: weigh them evenly then.
    for (int pass = 0; pass < 2 && shapeMass <= 0; ++pass) {
        shapeMass = shapeInertiaAtOrigin = 0;
        center.SetZero();
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData md;
            // ComputeMass gives the inertia about the body's origin, not about the shape's own
            // centre, so the values of several shapes can simply be added and moved to the common
            // centre afterwards.
            f->GetShape()->ComputeMass(&md, pass == 0 ? f->GetDensity() : 1.0f);
            shapeMass += md.mass;
            center += md.mass * md.center;
            shapeInertiaAtOrigin += md.I;
        }
        // An automatic mass must come from real densities, so the evenly weighted second pass is
        // only for a mass set by hand.
        if (useAutoMass_) break;
    }
    if (shapeMass > 0) center *= 1.0f / shapeMass;
    autoCenter_ = V2(center);
    // Parallel axes: moving from the origin to the common centre takes off mass times distance
    // squared.
    float shapeInertia = shapeInertiaAtOrigin - shapeMass * b2Dot(center, center);

    // mass_ itself is overwritten here, so switching useAutoMass off later keeps the last computed
    // mass. A body with no weighted shapes gets 1, since a dynamic body needs a mass above zero.
    if (useAutoMass_) mass_ = shapeMass > 0 ? shapeMass : 1.0f;
    float m = mass_ > 0 ? mass_ : 1.0f;
    float scale = shapeMass > 0 ? m / shapeMass : 0.0f;
    Vec2 c = useAutoCenterOfMass_ ? autoCenter_ : LocalToBodyVector(centerOfMass_);
    massCenter_ = c;
    // The shapes' inertia about the centre in use (parallel axes), at the body's mass.
    Vec2 shift = c - autoCenter_;
    // With shapes of mass 2 and inertia 0.5, a centre shifted by 1 and a body mass of 4, this is
    // (0.5 + 2 * 1) * 2 = 5.
    autoInertia_ = (shapeInertia + shapeMass * shift.sqrMagnitude()) * scale;
    float inertia = useAutoInertia_ ? autoInertia_ : inertia_;

    if (bodyType_ == RigidbodyType2D::Dynamic) {
        b2MassData md;
        md.mass = m;
        md.center = B2(c);
        // Box2D expects the inertia about the body's origin and takes m * |c|² off again, so it is
        // added here. Zero is passed on as zero, which leaves the body unable to be turned by
        // torques.
        md.I = inertia > 0 ? inertia + m * (c.x * c.x + c.y * c.y) : 0.0f;
        body_->SetMassData(&md);
    }
    // Copied because the joints are called while joints_ could change.
    std::vector<Joint2D*> joints = joints_;
    for (Joint2D* j : joints) j->BodyMassChanged();
}

void Rigidbody2D::SetUseAutoMass(bool use) {
    if (useAutoMass_ == use) return;
    useAutoMass_ = use;
    UpdateMass();
}

void Rigidbody2D::SetMass(float mass) {
    if (useAutoMass_) {
        if (!warnedAutoMass_) {
            Log::Warning(DebugName() + ": SetMass is ignored while useAutoMass is on");
            warnedAutoMass_ = true;
        }
        return;
    }
    if (mass == mass_ ||
        !Accept(*this, "mass", mass, Between(mass, 0, kMaxMass), "between 0 and 1e6"))
        return;
    mass_ = mass;
    UpdateMass();
}

// The automatic value is the one from the last UpdateMass; a body that has not yet been in the
// world gives 0.
float Rigidbody2D::inertia() const {
    return useAutoInertia_ ? autoInertia_ : inertia_;
}

void Rigidbody2D::SetInertia(float inertia) {
    if (!Accept(*this, "inertia", inertia, Between(inertia, 0, kMaxInertia), "between 0 and 1e9"))
        return;
    useAutoInertia_ = false;
    inertia_ = inertia;
    UpdateMass();
}

void Rigidbody2D::ResetInertia() {
    useAutoInertia_ = true;
    UpdateMass();
}

Vec2 Rigidbody2D::centerOfMass() const {
    if (!useAutoCenterOfMass_) return centerOfMass_;
    Affine2D m = WorldAffine(transform());
    Affine2D toBody = Affine2D::Rigid({m.tx, m.ty}, FrameAngle(m)).Inverse() * m;
    // The reverse of LocalToBodyVector: with a scale of (2, 1) an automatic centre of (2, 0) in
    // the body's frame is reported as (1, 0).
    return toBody.Inverse().ApplyVector(autoCenter_);
}

void Rigidbody2D::SetCenterOfMass(Vec2 local) {
    if (!Accept(*this, "centerOfMass", local, Within(local, kMaxCoordinate), "within 1e5")) return;
    useAutoCenterOfMass_ = false;
    centerOfMass_ = local;
    UpdateMass();
}

void Rigidbody2D::ResetCenterOfMass() {
    useAutoCenterOfMass_ = true;
    UpdateMass();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
    if (body_) return V2(body_->GetWorldCenter());
    Vec3 p = transform()->position();
    return {p.x, p.y};
}

// ---- settings ----

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!body_) return;
    // Box2D computes the mass again from the fixtures when the type changes, which would lose a
    // mass, centre or inertia set by hand. UpdateMass below must therefore come after this call.
    body_->SetType(ToB2(type));
    if (type != RigidbodyType2D::Dynamic) {
        // A body made kinematic stops where it is.
        body_->SetLinearVelocity(b2Vec2(0, 0));
        body_->SetAngularVelocity(0);
        velocity_ = {};
        angularVelocity_ = 0;
    }
    UpdateMass();
    body_->SetAwake(true);
}

void Rigidbody2D::SetDrag(float drag) {
    if (drag == drag_ ||
        !Accept(*this, "drag", drag, Between(drag, 0, kMaxDrag), "between 0 and 1e6"))
        return;
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (drag == angularDrag_ ||
        !Accept(*this, "angularDrag", drag, Between(drag, 0, kMaxDrag), "between 0 and 1e6"))
        return;
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (scale == gravityScale_ ||
        !Accept(*this, "gravityScale", scale, Within(scale, kMaxGravityScale), "within 1000"))
        return;
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body is not moved by gravity, so without waking it the new scale would show
        // only after something else disturbed it.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);
        // Box2D resets the mass when rotation is freed; ours may be set by hand.
        UpdateMass();
    }
}

void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    if (mode == sleepMode_) return;
    sleepMode_ = mode;
    // Only NeverSleep matters to a live body. StartAwake and StartAsleep differ in CreateBody
    // alone, so switching between them takes effect the next time the body is made.
    if (body_) body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

// ---- motion ----

Vec2 Rigidbody2D::velocity() const {
    return body_ ? V2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (bodyType_ == RigidbodyType2D::Static ||
        !Accept(*this, "velocity", v, Within(v, kMaxSpeed), "within 1e5"))
        return;
    // Kept even without a body: CreateBody starts the body with it.
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(B2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (bodyType_ == RigidbodyType2D::Static ||
        !Accept(*this, "angularVelocity", degreesPerSecond, Within(degreesPerSecond, kMaxSpeed),
                "within 1e5"))
        return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 p) const {
    // Out of the world the spin is not counted: the answer is the stored linear velocity for every
    // point.
    return body_ ? V2(body_->GetLinearVelocityFromWorldPoint(B2(p))) : velocity_;
}

Vec2 Rigidbody2D::position() const {
    if (body_) return V2(body_->GetPosition());
    Vec3 p = transform()->position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
    return FrameAngle(WorldAffine(transform())) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetPosition(Vec2 world) {
    if (!Accept(*this, "position", world, Within(world, kMaxCoordinate), "within 1e5")) return;
    if (!body_) {
        Vec3 p = transform()->position();
        transform()->SetPosition({world.x, world.y, p.z});
        return;
    }
    body_->SetTransform(B2(world), body_->GetAngle());
    body_->SetAwake(true);
    // The body was teleported first; now the transform is given the same pose, and shownAngle_ and
    // the stamp are brought up to date so that neither the next sync nor the next write-back sees
    // a difference.
    WriteFrame(transform(), world, body_->GetAngle());
    shownAngle_ = body_->GetAngle();
    RefreshStamp();
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!Accept(*this, "rotation", degrees, Within(degrees, kMaxAngle), "within 1e6")) return;
    if (!body_) {
        Affine2D m = WorldAffine(transform());
        WriteFrame(transform(), {m.tx, m.ty}, degrees * Mathf::Deg2Rad);
        return;
    }
    // The angle goes in unwrapped: 720 degrees leaves the body two whole turns on, and rotation()
    // gives 720 back.
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    body_->SetAwake(true);
    WriteFrame(transform(), V2(body_->GetPosition()), body_->GetAngle());
    shownAngle_ = body_->GetAngle();
    RefreshStamp();
}

void Rigidbody2D::MovePosition(Vec2 world) {
    if (!Accept(*this, "MovePosition", world, Within(world, kMaxCoordinate), "within 1e5")) return;
    // Only the target is kept, so the last call before the step wins. Position and rotation have
    // separate flags, and one can be moved without the other.
    movePosition_ = world;
    hasMovePosition_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!Accept(*this, "MoveRotation", degrees, Within(degrees, kMaxAngle), "within 1e6")) return;
    moveRotation_ = degrees;
    hasMoveRotation_ = true;
}

// Called before the step with its length, which must not be zero because the distances are divided
// by it. A target 1 unit away with dt = 0.02 needs 50 units per second. Angles are not wrapped:
// from 370 degrees to a target of 10 the body turns back a full circle.
void Rigidbody2D::BeginKinematicMove(float dt) {
    if (!body_) return;
    if (bodyType_ == RigidbodyType2D::Static) {
        // A static body has no velocity: it jumps.
        body_->SetTransform(hasMovePosition_ ? B2(movePosition_) : body_->GetPosition(),
                            hasMoveRotation_ ? moveRotation_ * Mathf::Deg2Rad : body_->GetAngle());
        return;
    }
    // Saved for EndKinematicMove, which gives them back to kinematic bodies only.
    velocityBeforeMove_ = V2(body_->GetLinearVelocity());
    angularVelocityBeforeMove_ = body_->GetAngularVelocity() * Mathf::Rad2Deg;
    if (hasMovePosition_)
        body_->SetLinearVelocity((1.0f / dt) * (B2(movePosition_) - body_->GetPosition()));
    if (hasMoveRotation_)
        body_->SetAngularVelocity((moveRotation_ * Mathf::Deg2Rad - body_->GetAngle()) / dt);
    body_->SetAwake(true);
}

bool Rigidbody2D::EndKinematicMove() {
    if (!hasMovePosition_ && !hasMoveRotation_) return false;
    // Box2D limits how far a body travels in one step, and the division by dt rounds, so the exact
    // target is set here instead of relying on the velocity. Dynamic bodies stay where contacts
    // let them get to.
    if (body_ && bodyType_ == RigidbodyType2D::Kinematic) {
        // Land exactly on the target, then carry on with the body's own velocity.
        body_->SetTransform(hasMovePosition_ ? B2(movePosition_) : body_->GetPosition(),
                            hasMoveRotation_ ? moveRotation_ * Mathf::Deg2Rad : body_->GetAngle());
        body_->SetLinearVelocity(B2(velocityBeforeMove_));
        body_->SetAngularVelocity(angularVelocityBeforeMove_ * Mathf::Deg2Rad);
        body_->SetAwake(true);
    }
    // Cleared for all body types, so a target serves one step only. The true result is what lets
    // WriteBackInPass write a static body that jumped.
    hasMovePosition_ = hasMoveRotation_ = false;
    return true;
}

// A force works over the next step, so it has to be applied again before each step to keep
// pushing; an impulse changes the velocity at once, by impulse divided by mass.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic ||
        !Accept(*this, "force", force, Within(force, kMaxForce), "within 1e12"))
        return;
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter(B2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(B2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 at, ForceMode2D mode) {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic ||
        !Accept(*this, "force", force, Within(force, kMaxForce), "within 1e12") ||
        !Accept(*this, "force position", at, Within(at, kMaxWorldCoordinate), "within 1e6"))
        return;
    // Off the centre of mass this also turns the body: a force of (0, 10) applied 2 units to the
    // right of the centre adds a torque of 20, counter-clockwise.
    if (mode == ForceMode2D::Force)
        body_->ApplyForce(B2(force), B2(at), true);
    else
        body_->ApplyLinearImpulse(B2(force), B2(at), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic ||
        !Accept(*this, "torque", torque, Within(torque, kMaxForce), "within 1e12"))
        return;
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also clears the velocities and pending forces of a body put to sleep, so it does not
    // resume its motion when woken.
    if (body_) body_->SetAwake(false);
}

bool Rigidbody2D::IsSleeping() const {
    // A body out of the world counts as sleeping, so IsAwake() is false for it.
    return !body_ || !body_->IsAwake();
}

// ---- contacts ----

namespace {
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Visits solid contacts until `visit` returns false. Box2D's list also holds pairs whose bounds
// overlap without the shapes touching, and pairs with sensors; both are skipped.
template <class Visit>
void ForEachTouching(b2Body* body, Visit&& visit) {
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
            continue;
        if (!visit(c)) return;
    }
}
}  // namespace

int Rigidbody2D::GetContacts(std::span<ContactPoint2D> buffer) const {
    if (!body_) return 0;
    size_t n = 0;
    ForEachTouching(body_, [&](b2Contact* c) {
        bool ownIsA = c->GetFixtureA()->GetBody() == body_;
        b2Fixture* own = ownIsA ? c->GetFixtureA() : c->GetFixtureB();
        b2Fixture* other = ownIsA ? c->GetFixtureB() : c->GetFixtureA();
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const b2Manifold* m = c->GetManifold();
        // Box2D's normal points from fixture A to B, and this body may be either. Turned round
        // when it is A, the normal points from the other collider towards this body: resting on a
        // floor gives (0, 1) both ways.
        Vec2 normal = ownIsA ? -V2(wm.normal) : V2(wm.normal);
        Collider2D* otherCollider = ColliderOf(other);
        for (int i = 0; i < m->pointCount && n < buffer.size(); ++i) {
            ContactPoint2D& p = buffer[n++];
            p.point = V2(wm.points[i]);
            p.normal = normal;
            p.separation = wm.separations[i];
            p.normalImpulse = m->points[i].normalImpulse;
            p.tangentImpulse = m->points[i].tangentImpulse;
            // The other body's velocity minus this one's at the same point: falling at (0, -3)
            // onto a resting floor gives (0, 3).
            p.relativeVelocity =
                V2(other->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[i]) -
                   body_->GetLinearVelocityFromWorldPoint(wm.points[i]));
            p.collider = otherCollider;
            p.otherCollider = ColliderOf(own);
            p.rigidbody = otherCollider ? otherCollider->attachedRigidbody() : nullptr;
            p.otherRigidbody = const_cast<Rigidbody2D*>(this);
        }
        // Stops the walk once the buffer is full; further contacts are dropped without a sign to
        // the caller.
        return n < buffer.size();
    });
    return static_cast<int>(n);
}

// A collider made of several fixtures can touch in several contacts, so the entries already
// written are searched before another is added.
int Rigidbody2D::GetContacts(std::span<Collider2D*> buffer) const {
    if (!body_) return 0;
    size_t n = 0;
    ForEachTouching(body_, [&](b2Contact* c) {
        b2Fixture* other =
            c->GetFixtureA()->GetBody() == body_ ? c->GetFixtureB() : c->GetFixtureA();
        Collider2D* oc = ColliderOf(other);
        if (oc && std::find(buffer.begin(), buffer.begin() + n, oc) == buffer.begin() + n)
            buffer[n++] = oc;
        return n < buffer.size();
    });
    return static_cast<int>(n);
}

int Rigidbody2D::GetAttachedColliders(std::span<Collider2D*> buffer) const {
    // When the buffer is smaller than the list, the first colliders in order of attachment are
    // given. This works from colliders_, so the result is 0 while the body is out of the world.
    size_t n = std::min(buffer.size(), colliders_.size());
    std::copy_n(colliders_.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void Rigidbody2D::SyncTransforms() {
    if (PhysicsWorld2D* w = PhysicsWorld2D::Find()) w->SyncTransforms();
}

}  // namespace engine
