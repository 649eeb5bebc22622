/*
 * Joins two plugs of opposite type and direction with a slider joint and parts them again. Awake
 * enters each plug in a shared list, which every physics step searches for the nearest partner;
 * the plug is then drawn to it, turned towards it while held, or connected. PlugIn links both
 * sides through plugged, but the joint sits only on the side that made the connection. Grabbing
 * remembers the old partner and unplugs; the last release compares old and new partner to choose
 * events and sounds. Those depend on state set beforehand, so the order of assignments and calls
 * matters throughout.
 */
#include "game/props/Plug.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Error.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Collider2D.h"

namespace game {

ENGINE_REGISTER(Plug)

namespace {

// Degrees counterclockwise from the x axis, from -180 to 180: (0, 1) gives 90.
float AngleOf(engine::Vec2 v) {
    return std::atan2(v.y, v.x) * engine::Mathf::Rad2Deg;
}

bool IsDynamic(const engine::Rigidbody2D* body) {
    return body && body->bodyType() == engine::RigidbodyType2D::Dynamic;
}

const char* TypeName(PlugType t) {
    return t == PlugType::Male ? "Male" : "Female";
}
const char* DirectionName(PlugDirection d) {
    return d == PlugDirection::Front ? "Front" : "Back";
}

}  // namespace

void Plug::Reflect(engine::Reflector<Plug>& r) {
    r.Field("OnReleasePlugged", &Plug::OnReleasePlugged)
        .Field("OnReleaseUnplugged", &Plug::OnReleaseUnplugged)
        .Field("OnPlug", &Plug::OnPlug)
        .Field("OnUnplug", &Plug::OnUnplug)
        .Field("rotationInfluencePointStartDist", &Plug::rotationInfluencePointStartDist)
        .Field("rotationInfluenceAlignStartDist", &Plug::rotationInfluenceAlignStartDist)
        .Field("magnetStartDist", &Plug::magnetStartDist)
        .Field("magneticForce2", &Plug::magneticForce2)
        .Field("magneticForce1", &Plug::magneticForce1)
        .Field("rotateBehindOtherPlug", &Plug::rotateBehindOtherPlug)
        .Field("minUnplugTime", &Plug::minUnplugTime)
        .Field("hideIfKinematic", &Plug::hideIfKinematic)
        .Field("rotateTowardsSocket", &Plug::rotateTowardsSocket)
        .Field("alignWhenPlugged", &Plug::alignWhenPlugged)
        .Field("type", &Plug::type)
        .Field("direction", &Plug::direction)
        .Field("socketTransform", &Plug::socketTransform)
        .Field("lockPlugged", &Plug::lockPlugged)
        .Field("plugSound", &Plug::plugSound)
        .Field("unplugSound", &Plug::unplugSound)
        .Field("grabSound", &Plug::grabSound)
        .Field("releaseSound", &Plug::releaseSound)
        .Method("Unplug", &Plug::Unplug)
        .Method("UnplugWithImpulse", &Plug::UnplugWithImpulse)
        .Method("SetKinematic", &Plug::SetKinematic);
}

engine::Transform* Plug::socket() const {
    engine::Transform* s = socketTransform.get();
    return s ? s : transform();
}

// Looked up on first use and then kept. While none is found each call looks again, but the error
// is logged once; callers must handle null.
engine::Rigidbody2D* Plug::body() {
    if (!body_) body_ = GetComponent<engine::Rigidbody2D>();
    if (!body_ && !reportedNoBody_) {
        reportedNoBody_ = true;
        engine::Log::Error("Plug '" + gameObject()->path() +
                           "' has no Rigidbody2D on its object: it cannot move or connect");
    }
    return body_.get();
}

// --- Partners ---------------------------------------------------------------------------

bool Plug::CanPlugInto(const Plug* other) const {
    // Judges the other plug's state, not whether this one is already plugged; callers check that
    // themselves.
    if (!other || other == this) return false;
    const engine::GameObject* go = other->gameObject();
    if (!go->activeInHierarchy() || go == gameObject()) return false;
    if (other->plugged) return false;
    if (other->type == type || other->direction == direction) return false;
    // Without a body there is nothing for a joint to hold.
    const engine::Rigidbody2D* otherBody = other->GetComponent<engine::Rigidbody2D>();
    if (!otherBody) return false;
    // A kinematic partner is refused only if it has hideIfKinematic set.
    return !(otherBody->isKinematic() && other->hideIfKinematic);
}

Plug* Plug::FindClosestSocket() const {
    // A connected plug keeps its partner as the closest one, so closeness goes on being measured
    // against it.
    if (plugged) return plugged.get();
    const engine::Vec3 here = socket()->position();
    Plug* best = nullptr;
    float bestDist = 0;
    for (const engine::Ref<Plug>& ref : plugs) {
        Plug* p = ref.get();
        if (!CanPlugInto(p)) continue;
        float d = (p->socket()->position() - here).magnitude();
        if (!best || d < bestDist) {  // on equal distance the earlier plug stays
            best = p;
            bestDist = d;
        }
    }
    return best;
}

bool Plug::IsCloseTo(const Plug* plug) const {
    if (!plug) return false;
    // In the partner socket's local units, so the threshold scales with that socket.
    engine::Vec3 local = plug->socket()->InverseTransformPoint(socket()->position());
    // With a partner socket scaled by 2, a contact point 1 world unit away counts as 0.5.
    return local.magnitude() < kCloseDistance;
}

// --- Connecting -------------------------------------------------------------------------

bool Plug::PlugIn(Plug* other) {
    // Wrong use throws, while coming too soon after an unplug merely returns false, so FixedUpdate
    // can try again on a later step.
    if (plugged) throw engine::Error(gameObject()->name + " is already plugged");
    if (other && other->plugged)
        throw engine::Error(other->gameObject()->name + " is already plugged");
    if (!CanPlugInto(other))
        throw engine::Error("cant plug into: " +
                            (other ? other->gameObject()->name : std::string("none")));
    // With a minUnplugTime of 0.5 and an unplug at 10 s, connecting is refused until 10.5 s.
    if (engine::Time::time() - lastUnplugTime < minUnplugTime) return false;

    // Both links must stand before the calls below: CreateJoint reads its partner from plugged,
    // and UpdateSound counts a plugged side as connected.
    plugged = other;
    other->plugged = this;
    CreateJoint();
    UpdateSound();
    other->UpdateSound();
    // While either plug is held these events wait; OnReleaseObject fires them if the hold ends
    // with a new partner.
    if (!grabbed && !other->grabbed) {
        OnReleasePlugged.Invoke();
        other->OnReleasePlugged.Invoke();
    }
    return true;
}

void Plug::CreateJoint() {
    Plug* other = plugged.get();
    engine::Rigidbody2D* otherBody = other ? other->body() : nullptr;
    if (!other || !otherBody || !body()) return;
    // An earlier joint goes first, so that this plug never drives two at once.
    RemoveJoint();
    auto* joint = gameObject()->AddComponent<engine::SliderJoint2D>();
    // Automatic set-up is switched off before the values are given, or the joint would work out
    // its own angle and anchor in their place.
    joint->SetAutoConfigureAngle(false);
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetAngle(0);
    joint->SetUseLimits(true);
    joint->SetLimits({0, 0});  // no travel: the pair is held rigidly
    joint->SetEnableCollision(true);
    // The contact points meet, wherever a designer put them on the two bodies. (At the
    // plug's origin the socket of a plug with a contact point of its own would stay off its
    // partner's by that offset.)
    joint->SetAnchor(transform()->InverseTransformPoint(socket()->position()).xy());
    joint->SetConnectedAnchor(
        other->transform()->InverseTransformPoint(other->socket()->position()).xy());
    joint->SetConnectedBody(otherBody);
    fixJoint = joint;
    ownsJoint_ = true;
    // One side without alignWhenPlugged is enough to leave both bodies where they are.
    if (alignWhenPlugged && other->alignWhenPlugged) {
        Meet(other);
        // The bodies turned by code: their new relative rotation is the joint's rest pose.
        joint->Reconnect();
    }
}

// Clears the ownership flag even when there is no joint. Unplug can therefore call it on both
// sides without asking which one holds the joint.
void Plug::RemoveJoint() {
    ownsJoint_ = false;
    engine::SliderJoint2D* joint = fixJoint.get();
    fixJoint = nullptr;
    if (!joint) return;
    // Disabled now so that no physics step before the end of the frame holds the pair.
    joint->SetEnabled(false);
    engine::Destroy(joint);
}

void Plug::Meet(Plug* other) {
    engine::Rigidbody2D* a = body();
    engine::Rigidbody2D* b = other->body();
    engine::Rigidbody2D::SyncTransforms();
    // Both stop first, so that speed from before the meeting does not tug at the new joint.
    for (engine::Rigidbody2D* rb : {a, b}) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
    bool aDynamic = IsDynamic(a), bDynamic = IsDynamic(b);
    // A static body counts as kinematic here: neither may be moved or made dynamic.
    if (!aDynamic && !bDynamic) return;
    // With one movable body, that one goes the whole way: it takes the other's x, y and rotation
    // and keeps its own depth.
    if (aDynamic != bDynamic) {
        engine::Transform* mover = aDynamic ? transform() : other->transform();
        engine::Transform* fixed = aDynamic ? other->transform() : transform();
        engine::Vec3 to = fixed->position();
        mover->SetPositionAndRotation({to.x, to.y, mover->position().z}, fixed->rotation());
        return;
    }
    // Kinematic while they are placed, so that physics does not act on them halfway; both were
    // dynamic and become so again at the end.
    a->SetKinematic(true);
    b->SetKinematic(true);
    float first = socket()->rotation();
    // Half the shorter way round: sockets at 350 and 20 differ by 30, so they meet at 365, which
    // is 5 degrees.
    float meeting = first + engine::Mathf::DeltaAngle(first, other->socket()->rotation()) / 2;
    for (Plug* p : {this, other}) {
        engine::Transform* t = p->transform();
        // The plug turns by what its socket lacks, since a socket may be set at an angle to its
        // plug.
        t->SetRotation(t->rotation() + engine::Mathf::DeltaAngle(p->socket()->rotation(), meeting));
    }
    // Taken after the turn, because turning a plug swings its socket. Sockets at x 2 and 4 meet at
    // 3, one plug moving by 1 and the other by -1.
    engine::Vec3 mid = (socket()->position() + other->socket()->position()) * 0.5f;
    for (Plug* p : {this, other}) {
        engine::Transform* t = p->transform();
        engine::Vec3 offset = mid - p->socket()->position();
        t->SetPosition(t->position() + engine::Vec3{offset.x, offset.y, 0});
    }
    a->SetKinematic(false);
    b->SetKinematic(false);
}

void Plug::Unplug(bool ignoreLock) {
    Plug* other = plugged.get();
    // A lock on either side keeps the pair together; ignoreLock overrides this plug's own lock but
    // not the partner's.
    if ((lockPlugged && !ignoreLock) || !other || other->lockPlugged) return;
    if (other->plugged.get() != this) engine::Log::Error("plug was not plugged here..");
    // Both still count as plugged here; the unplug sound follows at the next physics step.
    UpdateSound();
    other->UpdateSound();
    // During a grab these events are left to OnReleaseObject, which knows whether the plug went
    // back to the same partner.
    if (!grabbed) {
        OnReleaseUnplugged.Invoke();
        other->OnReleaseUnplugged.Invoke();
    }
    RemoveJoint();
    other->RemoveJoint();
    auto now = static_cast<float>(engine::Time::time());
    // Both sides are stamped, so minUnplugTime holds whichever of them tries to connect next.
    lastUnplugTime = now;
    other->lastUnplugTime = now;
    plugged = nullptr;
    // A partner that points elsewhere keeps that pairing.
    if (other->plugged.get() == this) other->plugged = nullptr;
}

void Plug::UnplugWithImpulse(float impulse) {
    Unplug(false);
    if (engine::Rigidbody2D* rb = body())
        rb->AddForce(socket()->right().xy() * impulse, engine::ForceMode2D::Impulse);
}

void Plug::SetKinematic(bool isKinematic) {
    if (engine::Rigidbody2D* rb = body()) rb->SetKinematic(isKinematic);
}

// --- Each physics step ------------------------------------------------------------------

float Plug::MagnetStrength(float dist) const {
    const float s = magnetStartDist;
    if (s == 0) return 0;
    // The three ramps make a pull inside s and, with positive forces, a push between s and 3s. For
    // s = 1: at 0.5, b is 0.5 and the result is half of magneticForce2; at 2, d is 1 and it is
    // -magneticForce1; at 2.5, e is 0.5 and the push is halved; at 1 and from 3 on it is 0.
    float b = engine::Mathf::Clamp01((dist - s) / (0 - s));
    float d = engine::Mathf::Clamp01((dist - s) / (2 * s - s));
    float e = engine::Mathf::Clamp01((dist - 2 * s) / (3 * s - 2 * s));
    return b * magneticForce2 - (d - e) * magneticForce1;
}

void Plug::FixedUpdate() {
    engine::Rigidbody2D* rb = body();
    if (!rb) return;
    closestPluggable = FindClosestSocket();
    isClose = IsCloseTo(closestPluggable.get());
    // Runs on the fresh closeness and may invoke listeners, so plugged and the partner's fitness
    // are tested after it.
    UpdateSound();

    Plug* partner = closestPluggable.get();
    if (!partner || plugged) return;
    // Measured in the plane, without the depth that FindClosestSocket includes.
    float dist = (partner->socket()->position().xy() - socket()->position().xy()).magnitude();
    if (grabbed) {
        if (rotateTowardsSocket) Turn(partner, dist);
        // Only a plug with lockPlugged connects while still held; others wait for the release.
        // Rotation, frozen by the grab, is given back once the joint holds the plug.
        if (lockPlugged && isClose && CanPlugInto(partner) && PlugIn(partner))
            rb->SetFreezeRotation(false);
        return;
    }
    // A held partner is left to the hand: this plug neither pulls towards it nor connects.
    if (partner->grabbed) return;
    ApplyMagnet(partner, dist);
    // The close event above may have changed the partner (a script that makes it kinematic
    // on coming close): then it is no longer one to plug into.
    if (isClose && CanPlugInto(partner)) PlugIn(partner);
}

void Plug::ApplyMagnet(Plug* partner, float dist) {
    engine::Vec2 toPartner = partner->socket()->position().xy() - socket()->position().xy();
    // Coinciding contact points give no direction to push along.
    if (toPartner.magnitude() <= 0) return;
    float strength = MagnetStrength(dist);
    // Strength is scaled by the step length: 100 at a step of 0.02 s applies a force of 2.
    body()->AddForce(toPartner.normalized() * (strength * engine::Time::fixedDeltaTime()));
}

void Plug::Turn(Plug* partner, float dist) {
    const float A = rotationInfluenceAlignStartDist, P = rotationInfluencePointStartDist;
    // The two weights add up to 1 unless A equals P, when both are 0 and the plug does not turn.
    // With A = 1 and P = 3, a distance of 2 gives 0.5 each; from 3 on align is 0 and there is no
    // turning, and up to 1 point is 0 and align is 1.
    float point = A == P ? 0 : engine::Mathf::Clamp01((dist - A) / (P - A));
    float align = A == P ? 0 : engine::Mathf::Clamp01((dist - P) / (A - P));

    engine::Transform* own = socket();
    engine::Transform* theirs = partner->socket();
    float x = theirs->InverseTransformPoint(own->position()).x;
    // Behind is read from the partner's local x, with opposite signs for the two types. There the
    // plug can go on pointing at the partner even when near enough to line up.
    bool behind = (type == PlugType::Female && x > kBehindDistance) ||
                  (type == PlugType::Male && x < -kBehindDistance);

    float wanted;
    if (point > 0 || (behind && rotateBehindOtherPlug)) {
        // Point at the partner: a male plug's axis runs back from its contact point, so it
        // faces away; a female one faces it.
        wanted = AngleOf(own->position().xy() - theirs->position().xy());
        if (type == PlugType::Female) wanted += 180;
    } else {
        wanted = AngleOf(theirs->right().xy());  // line up with the partner's axis
    }
    engine::Rigidbody2D* rb = body();
    float socketOffset = own->rotation() - transform()->rotation();
    // The body's turn that brings the socket to the wanted angle, by the shorter way: wanted 90,
    // socket offset 180 and body 0 give -90.
    float target = engine::Mathf::DeltaAngle(0, wanted - socketOffset - rb->rotation());
    // Each step covers only a share of the remaining turn, and align makes that share grow as the
    // plug nears.
    rb->SetRotation(rb->rotation() + kTurnRate * align * target);
}

void Plug::UpdateSound() {
    bool c = isClose || plugged;
    // Before Start has finished the state is only recorded, so a plug that begins next to its
    // partner does not sound.
    if (!started) {
        lastIsCloseOrPlugged = c;
        return;
    }
    bool was = lastIsCloseOrPlugged;
    // Stored before the sound and event, so that a listener leading back here does not set off the
    // same change twice.
    lastIsCloseOrPlugged = c;
    if (c && !was) {
        PlaySound(plugSound);
        OnPlug.Invoke();
    } else if (!c && was) {
        PlaySound(unplugSound);
        OnUnplug.Invoke();
    }
}

void Plug::PlaySound(const engine::AssetRef<SoundDefinition>& sound) {
    if (SoundDefinition* s = sound.get()) s->Play(gameObject(), 1.0f, 1.0f);
}

// --- Grab and release -------------------------------------------------------------------

void Plug::OnGrabObject(PhysicsGrabObject* grabber) {
    // The first grabber does the set-up; further ones are only added to the list.
    if (grabObjects.empty()) {
        PlaySound(grabSound);
        // The turning step sets the rotation itself while the plug is held.
        if (engine::Rigidbody2D* rb = body()) rb->SetFreezeRotation(true);
        // Must be kept before Unplug clears plugged, for OnReleaseObject to compare with.
        beforeGrabPlugged = plugged;
        // Set before Unplug, which would otherwise fire the release events at once.
        grabbed = true;
        if (plugged) Unplug(false);
    }
    grabObjects.emplace_back(grabber);
}

void Plug::OnReleaseObject(PhysicsGrabObject* grabber) {
    // Empty references go too, so a grabber that no longer exists cannot keep the plug held.
    std::erase_if(grabObjects, [grabber](const engine::Ref<PhysicsGrabObject>& g) {
        return !g || g.get() == grabber;
    });
    if (!grabObjects.empty()) return;
    if (engine::Rigidbody2D* rb = body()) rb->SetFreezeRotation(false);
    grabbed = false;

    Plug* before = beforeGrabPlugged.get();
    Plug* target = nullptr;
    if (plugged) {
        // Plugged in while held (a locked plug), or a locked plug that never came out.
        target = plugged.get();
    } else if (isClose) {
        // Searched afresh, since partners may have moved or been taken since the last physics
        // step.
        target = FindClosestSocket();
        isClose = IsCloseTo(target);
    }
    UpdateSound();

    // Going back to the partner it was taken from is no change: no unplugged event and no release
    // sound.
    bool changed = before != target;
    if (changed) {
        if (before) before->OnReleaseUnplugged.Invoke();
        if (!target) OnReleaseUnplugged.Invoke();
    }
    // PlugIn kept quiet about this connection because the plug was held, so its events are made up
    // for here.
    if (plugged && plugged.get() != before) {
        PlaySound(releaseSound);
        OnReleasePlugged.Invoke();
        if (Plug* partner = plugged.get()) partner->OnReleasePlugged.Invoke();
        return;
    }
    // A partner whose plugged is still set is refused here, so a locked pair that never parted
    // does not reach PlugIn and its throw.
    if (target && CanPlugInto(target)) {
        PlugIn(target);
        if (changed) PlaySound(releaseSound);
    }
}

// --- Lifecycle --------------------------------------------------------------------------

void Plug::Awake() {
    // Later code can rely on socketTransform being set, and the plug can be found by others from
    // here on.
    if (!socketTransform) socketTransform = transform();
    plugs.emplace_back(this);
}

void Plug::Start() {
    CheckSetup();
    Plug* closest = FindClosestSocket();
    closestPluggable = closest;
    isClose = IsCloseTo(closest);
    // Plugs lying together are joined at once instead of at the first physics step.
    if (isClose && !plugged && !closest->plugged && body() && closest->body()) PlugIn(closest);
    lastIsCloseOrPlugged = isClose || plugged;
    started = true;
}

void Plug::CheckSetup() {
    engine::Rigidbody2D* rb = body();
    // The missing body has already been reported by body().
    if (!rb) return;
    if (GetComponentsInChildren<engine::Collider2D>(true).empty())
        engine::Log::Error("Plug '" + gameObject()->path() +
                           "' has no collider: it can be neither touched nor held");
    // Plugs of the partner type may still be inactive (a cable that comes later), so every
    // loaded object is searched, inactive ones included.
    for (Plug* p : engine::FindObjectsOfType<Plug>(true))
        if (p->type != type && p->direction != direction) return;
    engine::Log::Error("Plug '" + gameObject()->path() + "' (" + TypeName(type) + ", " +
                       DirectionName(direction) + ") has no partner of type " +
                       TypeName(type == PlugType::Male ? PlugType::Female : PlugType::Male) + ", " +
                       DirectionName(direction == PlugDirection::Front ? PlugDirection::Back
                                                                       : PlugDirection::Front) +
                       " in its scene: it can never connect");
}

void Plug::OnEnable() {
    // Only the side that held the joint before being disabled builds it again; the other side
    // leaves that to its partner.
    if (plugged && ownsJoint_ && !fixJoint) CreateJoint();
}

void Plug::OnDisable() {
    // The joint goes with the plug; the partner links stay for the return.
    bool owned = ownsJoint_;
    RemoveJoint();
    // RemoveJoint cleared the flag, but OnEnable needs it to know that the joint was this plug's.
    ownsJoint_ = owned;
}

void Plug::OnDestroy() {
    // A partner left holding a joint to a body that is gone would hang on the world there.
    if (Plug* other = plugged.get()) {
        // Only a partner that points back here is let go; one paired elsewhere keeps its joint.
        if (other->plugged.get() == this) {
            other->RemoveJoint();
            other->plugged = nullptr;
        }
    }
    // Empty entries are swept out along with this plug's own.
    std::erase_if(plugs, [this](const engine::Ref<Plug>& p) { return !p || p.get() == this; });
}

}  // namespace game
