/*
 * Keeps one Box2D joint matched to the component's settings and to the state of its two bodies.
 * TryBuild is the single place where the joint is made: it drops the old one, lists itself on both
 * bodies, computes the anchors, captures connection values if a reconnect is due, and calls the
 * concrete class's CreateJoint. Setters and body notifications lead back to it, either as a
 * rebuild that keeps the captured values or as a reconnect that takes them anew. After a step,
 * CheckBreak reads the reactions and Break ends the joint.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>
#include <cmath>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
using physics_limits::Accept;
using physics_limits::Between;
using physics_limits::Within;
}  // namespace

ENGINE_REGISTER(Joint2D)

void Joint2D::Reflect(Reflector<Joint2D>& r) {
    r.Field("connectedBody", &Joint2D::connectedBody_)
        .Field("enableCollision", &Joint2D::enableCollision_)
        .Field("breakForce", &Joint2D::breakForce_, FieldRange::AtLeast(0))
        .Field("breakTorque", &Joint2D::breakTorque_, FieldRange::AtLeast(0))
        .Field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor_)
        .Field("anchor", &Joint2D::anchor_, FieldRange::Within(kMaxCoordinate))
        .Field("connectedAnchor", &Joint2D::connectedAnchor_, FieldRange::Within(kMaxCoordinate));
}

// DestroyJoint and Unlink clear the pointers they act on, so running them again after OnDisable or
// OnDestroy does nothing.
Joint2D::~Joint2D() {
    DestroyJoint();
    Unlink();
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

void Joint2D::OnEnable() {
    world_ = &PhysicsWorld2D::Get();
    world_->AddJoint(this);
    needsReconnect_ = true;
    TryBuild(true);
}

void Joint2D::OnDisable() {
    DestroyJoint();
    Unlink();
    if (world_) world_->RemoveJoint(this);
}

void Joint2D::OnDestroy() {
    DestroyJoint();
    Unlink();
}

// Forgets the Box2D joint without destroying it. With world_ null, neither DestroyJoint nor
// TryBuild reaches for a world afterwards.
void Joint2D::WorldGone() {
    joint_ = nullptr;
    world_ = nullptr;
}

void Joint2D::DestroyJoint() {
    if (joint_ && world_) world_->b2().DestroyJoint(joint_);
    joint_ = nullptr;
}

void Joint2D::Unlink() {
    if (ownLink_) ownLink_->RemoveJointLink(this);
    if (connectedLink_) connectedLink_->RemoveJointLink(this);
    ownLink_ = connectedLink_ = nullptr;
}

void Joint2D::WarnOnce(const std::string& message) const {
    // Compares with the latest message only, so a failing build repeated for the same reason logs
    // once, while a different reason logs again.
    if (message == lastWarning_) return;
    lastWarning_ = message;
    Log::Warning(message);
}

float Joint2D::ToBox2DAngle(float degrees) const {
    return mirrorSign() * degrees * Mathf::Deg2Rad;
}
float Joint2D::FromBox2DAngle(float radians) const {
    return mirrorSign() * radians * Mathf::Rad2Deg;
}

// Rebuilds from scratch. needsReconnect_ is cleared only once the connection values are captured,
// so a build that returns early leaves the request pending, and a later TryBuild(false) still
// honours it.
void Joint2D::TryBuild(bool reconnect) {
    if (reconnect) needsReconnect_ = true;
    if (broken_ || !world_ || !isActiveAndEnabled()) return;
    DestroyJoint();

    Rigidbody2D* own = attachedRigidbody();
    Rigidbody2D* other = connectedBody_.get();
    // Listed on both bodies, so that either one's coming and going reaches the joint.
    if (ownLink_ != own) {
        if (ownLink_) ownLink_->RemoveJointLink(this);
        ownLink_ = own;
        if (own) own->AddJointLink(this);
    }
    if (connectedLink_ != other) {
        if (connectedLink_) connectedLink_->RemoveJointLink(this);
        connectedLink_ = other;
        if (other) other->AddJointLink(this);
    }
    if (!own) {
        WarnOnce(DebugName() + ": a joint needs a Rigidbody2D on its own object; it does nothing");
        return;
    }
    if (other == own) {
        WarnOnce(DebugName() + ": the joint is connected to its own body; it does nothing");
        return;
    }
    // Waits for both bodies to be in the world.
    if (!own->isSimulated() || (other && !other->isSimulated())) return;
    // The anchors below come from the transforms but the local points and angles from the Box2D
    // bodies, so the two must agree before either is read.
    own->SyncFromTransform(false);
    if (other) other->SyncFromTransform(false);

    Build build;
    build.a = own->b2();
    build.b = other ? other->b2() : world_->ground();
    build.ownMatrix = WorldAffine(transform());
    // Has to be set before the angle conversions below and in CreateJoint, as they take their sign
    // from it.
    mirrored_ = build.ownMatrix.mirrored();
    build.worldAnchorA = build.ownMatrix.Apply(anchor_);
    const bool connecting = needsReconnect_;
    if (connecting && autoConfigureConnectedAnchor_) {
        if (!other)
            connectedAnchor_ = build.worldAnchorA;
        else if (AutoAnchorAtAnchor())
            connectedAnchor_ = WorldAffine(other->transform()).Inverse().Apply(build.worldAnchorA);
        else
            connectedAnchor_ = {};
    }
    build.worldAnchorB =
        other ? WorldAffine(other->transform()).Apply(connectedAnchor_) : connectedAnchor_;
    // Box2D bodies have no scale, so it ends up in the local anchor: with the body at (5, 0),
    // unrotated, and object scale 2, anchor (1, 0) lies at world (7, 0) and becomes (2, 0).
    b2Vec2 la = build.a->GetLocalPoint(b2Vec2(build.worldAnchorA.x, build.worldAnchorA.y));
    b2Vec2 lb = build.b->GetLocalPoint(b2Vec2(build.worldAnchorB.x, build.worldAnchorB.y));
    if (!Within(build.worldAnchorA, kMaxWorldCoordinate) ||
        !Within(build.worldAnchorB, kMaxWorldCoordinate)) {
        WarnOnce(DebugName() +
                 ": its anchors lie beyond what the physics world takes; it does "
                 "nothing");
        return;
    }
    build.localAnchorA = {la.x, la.y};
    build.localAnchorB = {lb.x, lb.y};
    if (connecting) {
        // Body angles of 0.2 and 0.7 rad give about 28.6 degrees, or -28.6 if mirrored. The
        // conversion back below yields 0.5 rad either way, the sign Box2D counts in.
        referenceAngle_ = FromBox2DAngle(build.b->GetAngle() - build.a->GetAngle());
        // At this point the build holds the bodies, matrix and anchors, but referenceAngle and
        // collide are not filled in yet.
        OnConnect(build);
        needsReconnect_ = false;
    }
    build.referenceAngle = ToBox2DAngle(referenceAngle_);
    build.collide = enableCollision_;
    joint_ = CreateJoint(world_->b2(), build);
    if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    builtAtStep_ = world_->stepCount();
    builtShapeOwn_ = own->shapeVersion();
    builtShapeConnected_ = other ? other->shapeVersion() : 0;
}

void Joint2D::FollowBodyShapes() {
    if (!joint_) return;
    const bool own = ownLink_ && ownLink_->shapeVersion() != builtShapeOwn_;
    const bool connected = connectedLink_ && connectedLink_->shapeVersion() != builtShapeConnected_;
    if (own || connected) Rebuild();
}

void Joint2D::Rebuild() {
    if (world_ && isActiveAndEnabled()) TryBuild(false);
}

void Joint2D::Reconnect() {
    if (world_ && isActiveAndEnabled())
        TryBuild(true);
    else
        needsReconnect_ = true;
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    if (body == connectedBody_.get()) return;
    connectedBody_ = body;
    Reconnect();
}

void Joint2D::SetAnchor(Vec2 local) {
    if (local == anchor_ ||
        !Accept(*this, "anchor", local, Within(local, kMaxCoordinate), "within 1e5"))
        return;
    anchor_ = local;
    Rebuild();
}

void Joint2D::SetConnectedAnchor(Vec2 local) {
    if (!Accept(*this, "connectedAnchor", local, Within(local, kMaxCoordinate), "within 1e5"))
        return;
    // Comes before the equality test, so setting the current value again still switches the
    // automatic placement off.
    autoConfigureConnectedAnchor_ = false;
    if (local == connectedAnchor_) return;
    connectedAnchor_ = local;
    Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool on) {
    // Nothing is rebuilt here; the flag is read at the next connection.
    autoConfigureConnectedAnchor_ = on;
}

void Joint2D::SetEnableCollision(bool on) {
    if (on == enableCollision_) return;
    enableCollision_ = on;
    Rebuild();
}

void Joint2D::BodyEntered(Rigidbody2D* body) {
    // When both bodies enter in turn, the first call finds the other one not simulated and waits;
    // the second builds the joint.
    if (!joint_) TryBuild(true);
}

void Joint2D::BodyLeaving(Rigidbody2D* body) {
    // Box2D destroys a body's joints along with the body, so the joint must go first or joint_
    // would dangle.
    DestroyJoint();
    needsReconnect_ = true;
}

void Joint2D::BodyDestroyed(Rigidbody2D* body) {
    if (body == connectedLink_) {
        // Without its connected body the joint holds on to the world where that body's
        // anchor was.
        connectedAnchor_ = WorldAffine(body->transform()).Apply(connectedAnchor_);
        connectedLink_->RemoveJointLink(this);
        connectedLink_ = nullptr;
        // Cleared before Reconnect, because TryBuild would otherwise link to the departing body
        // again.
        connectedBody_.Reset();
        Reconnect();
    }
    if (body == ownLink_) {
        DestroyJoint();
        ownLink_->RemoveJointLink(this);
        ownLink_ = nullptr;
    }
}

bool Joint2D::Solved() const {
    return joint_ && world_ && world_->stepCount() > builtAtStep_;
}

Vec2 Joint2D::GetReactionForce(float timeStep) const {
    if (!(timeStep > 0))
        throw Error(DebugName() + ": GetReactionForce needs a time step above 0, got " +
                    std::to_string(timeStep));
    if (!Solved()) return {};
    b2Vec2 f = joint_->GetReactionForce(1.0f / timeStep);
    return {f.x, f.y};
}

float Joint2D::GetReactionTorque(float timeStep) const {
    if (!(timeStep > 0))
        throw Error(DebugName() + ": GetReactionTorque needs a time step above 0, got " +
                    std::to_string(timeStep));
    if (!Solved()) return 0;
    return mirrorSign() * joint_->GetReactionTorque(1.0f / timeStep);
}

// Expects dt above 0, as it divides by it. An infinite threshold skips its reading, and magnitudes
// are compared, so the mirror sign plays no part. A reaction equal to the threshold still holds.
bool Joint2D::CheckBreak(float dt) const {
    if (!Solved() || broken_) return false;
    if (std::isfinite(breakForce_)) {
        b2Vec2 f = joint_->GetReactionForce(1.0f / dt);
        if (f.Length() > breakForce_) return true;
    }
    if (std::isfinite(breakTorque_) &&
        std::fabs(joint_->GetReactionTorque(1.0f / dt)) > breakTorque_)
        return true;
    return false;
}

void Joint2D::Break() {
    // Set before any handler runs, so that a setter or Reconnect called from one cannot build the
    // joint again.
    broken_ = true;
    DestroyJoint();
    Ref<Joint2D> self(this);
    GameObject* go = gameObject();
    // Handlers may destroy this joint or change the component list, so self and the size are
    // tested anew on each pass instead of being read once.
    for (size_t i = 0; i < go->components().size() && self; ++i) {
        Component* c = go->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        Lifecycle::SafeCall(c, "OnJointBreak2D", [c, this] { c->OnJointBreak2D(this); });
    }
    if (self && !isDestroying()) Destroy(this);
}

}  // namespace engine
