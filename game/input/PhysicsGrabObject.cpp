#include "game/input/PhysicsGrabObject.h"

#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/input/IGrabHandler.h"
#include "game/input/JointBreakEvent.h"
#include "game/input/PhysicsGrabSettings.h"
#include "game/input/PhysicsGrabbedObject.h"
#include "game/input/PhysicsTouchInput.h"

namespace game {

ENGINE_REGISTER(PhysicsGrabObject)

// Nothing here is designer-set: touch bodies are made by code for each touch.
void PhysicsGrabObject::Reflect(engine::Reflector<PhysicsGrabObject>& r) {}

namespace {
// Handlers are kept as references: one handler's call may destroy another.
std::vector<engine::Ref<engine::Component>> GrabHandlersOf(const engine::GameObject* object) {
    std::vector<engine::Ref<engine::Component>> handlers;
    if (!object) return handlers;
    for (const auto& c : object->components())
        if (dynamic_cast<IGrabHandler*>(c.get())) handlers.emplace_back(c.get());
    return handlers;
}

template <class Call>
void CallHandlers(const std::vector<engine::Ref<engine::Component>>& handlers, const char* what,
                  Call call) {
    for (const auto& ref : handlers) {
        engine::Component* c = ref.get();
        if (!c) continue;
        // One faulty handler must not keep the others from hearing of the grab.
        engine::Lifecycle::SafeCall(c, what, [&] { call(dynamic_cast<IGrabHandler*>(c)); });
    }
}
}  // namespace

void PhysicsGrabObject::Awake() {
    rb2d = GetComponent<engine::Rigidbody2D>();
}

// ---- the late work ----

void PhysicsGrabObject::LateGrabUpdate(bool touchIgnored) {
    if (joint.wasSet()) {
        engine::SpringJoint2D* j = joint.get();
        engine::Rigidbody2D* body = j ? j->connectedBody() : nullptr;
        // Deactivated: released as if the touch had ended. Destroyed (body or joint): the
        // grab is over too, or the touch would count as grabbing until it ends.
        if (!body || !body->gameObject()->activeInHierarchy()) SendReleaseEvent();
        return;
    }
    if (touchIgnored || engine::Time::frameCount() == releaseFrame_) return;
    TryGrab();
}

void PhysicsGrabObject::TryGrab() {
    engine::Vec2 here = transform()->position().xy();
    engine::Rigidbody2D* body = PhysicsTouchInput::Overlap(here);
    if (!body || !body->gameObject()->activeInHierarchy()) return;

    engine::GameObject* held = body->gameObject();
    PhysicsGrabbedObject* record = held->GetComponent<PhysicsGrabbedObject>();
    if (!record) record = held->AddComponent<PhysicsGrabbedObject>();
    grabbedObject = record;

    engine::Physics2D::SyncTransforms();
    // One holder at a time: another touch over the body keeps trying until it is free.
    if (record->isGrabbed) return;

    auto* spring = gameObject()->AddComponent<engine::SpringJoint2D>();
    spring->SetDistance(0);
    spring->SetFrequency(kSpringFrequency);
    spring->SetDampingRatio(kSpringDampingRatio);
    spring->SetAnchor({0, 0});
    // The grab point is the point of the body under the finger.
    spring->SetConnectedAnchor(
        body->transform()->InverseTransformPoint(transform()->position()).xy());
    spring->SetConnectedBody(body);
    joint = spring;

    record->AddObject(this);

    settings = held->GetComponent<PhysicsGrabSettings>();
    if (PhysicsGrabSettings* s = settings.get()) {
        if (s->breakForce > 0) WatchBreak(s->breakForce);
        if (SoundDefinition* sound = s->grabSound.get()) sound->Play(gameObject(), 1.0f, 1.0f);
    }

    CallHandlers(GrabHandlersOf(held), "OnGrabObject",
                 [this](IGrabHandler* h) { h->OnGrabObject(this); });
}

// ---- break ----

void PhysicsGrabObject::WatchBreak(float breakForce) {
    auto* watcher = gameObject()->AddComponent<JointBreakEvent>();
    watcher->minForceTime = 0;
    watcher->breakForce = breakForce;
    // Named here rather than found later: the spring of an earlier grab may not be gone yet.
    watcher->springJoint = joint.get();
    breakListener_ = watcher->onBreak.AddListener([this] { OnBreak(); });
    jointBreak = watcher;
}

void PhysicsGrabObject::DropBreakWatcher() {
    JointBreakEvent* watcher = jointBreak.get();
    jointBreak.Reset();
    if (!watcher) return;
    watcher->onBreak.RemoveListener(breakListener_);
    // A watcher per grab would pile up on a touch that breaks free and grabs again.
    watcher->SetEnabled(false);
    engine::Destroy(watcher);
}

void PhysicsGrabObject::OnBreak() {
    if (JointBreakEvent* watcher = jointBreak.get())
        watcher->onBreak.RemoveListener(breakListener_);
    SendReleaseEvent();
}

// ---- release ----

void PhysicsGrabObject::SendReleaseEvent() {
    if (!joint.wasSet()) return;
    engine::SpringJoint2D* j = joint.get();
    engine::Rigidbody2D* body = j ? j->connectedBody() : nullptr;
    PhysicsGrabbedObject* record = grabbedObject.get();
    engine::GameObject* held = body ? body->gameObject() : record ? record->gameObject() : nullptr;
    auto handlers = GrabHandlersOf(held);

    // The joint goes before anyone hears of the release: a handler must find nothing
    // pulling any more.
    joint.Reset();
    if (j) {
        j->SetEnabled(false);
        engine::Destroy(j);
    }
    DropBreakWatcher();
    releaseFrame_ = engine::Time::frameCount();
    if (record) record->RemoveObject(this);

    CallHandlers(handlers, "OnReleaseObject",
                 [this](IGrabHandler* h) { h->OnReleaseObject(this); });
}

// ---- drag ----

void PhysicsGrabObject::Drag(engine::Vec2 target, float maxForceDistance) {
    engine::Rigidbody2D* touchBody = rb2d.get();
    if (!touchBody) return;
    engine::Vec2 anchor = target;
    engine::SpringJoint2D* j = joint.get();
    if (engine::Rigidbody2D* body = j ? j->connectedBody() : nullptr)
        anchor = body->transform()->TransformPoint(engine::Vec3(j->connectedAnchor())).xy();

    engine::Vec2 delta = target - anchor;
    if (delta.magnitude() > maxForceDistance) delta = delta.normalized() * maxForceDistance;
    engine::Vec2 next = anchor + delta;
    PhysicsGrabSettings* s = settings.get();
    if (s && s->noHorizontalForce) next.x = anchor.x;

    engine::Vec2 before = touchBody->position();
    touchBody->MovePosition(next);
    // At time scale 0 no game time passes: the finger moves, but nothing is moving in the
    // world, and a division by zero would leave the body an infinite velocity for later.
    float dt = engine::Time::deltaTime();
    touchBody->SetVelocity(dt > 0 ? (next - before) / dt : engine::Vec2{});
}

}  // namespace game
