#include "game/input/PhysicsTouchInput.h"

#include <algorithm>
#include <span>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "game/input/PhysicsGrabObject.h"
#include "game/input/PhysicsGrabSettings.h"
#include "game/util/EditorOnlyComponents.h"

namespace game {

ENGINE_REGISTER(PhysicsTouchInput)

// Nothing is designer-set: maxForceDistance is fixed, the rest is run-time state.
void PhysicsTouchInput::Reflect(engine::Reflector<PhysicsTouchInput>& r) {}

// ---- statics ----

PhysicsGrabObject* PhysicsTouchInput::GetGrabObject(const TouchReferencePtr& touch) {
    for (const GrabEntry& e : grabObjectsDict)
        if (e.first == touch) return e.second.get();
    return nullptr;
}

bool PhysicsTouchInput::IsGrabbing() {
    PhysicsTouchInput* self = instance();
    InputManager* input = self ? self->input_.get() : nullptr;
    if (!input) return false;
    for (int id : input->fingerIds) {
        PhysicsGrabObject* grab = GetGrabObject(input->GetTouchReference(id));
        if (grab && grab->isGrabbing()) return true;
    }
    return false;
}

bool PhysicsTouchInput::IsMouseOverGrabbable() {
    if (!instance()) return false;
    engine::Camera* camera = cam();
    if (!camera) return false;
    engine::PixelSize screen = camera->screenSize();
    engine::Vec2 mouse = engine::Input::mousePosition();
    if (mouse.x < 0 || mouse.x > static_cast<float>(screen.width) || mouse.y < 0 ||
        mouse.y > static_cast<float>(screen.height))
        return false;
    return Overlap(camera->ScreenToWorldPoint({mouse.x, mouse.y, 0}).xy()) != nullptr;
}

bool PhysicsTouchInput::CanBeGrabbed(const engine::Rigidbody2D* body) {
    // A static body cannot follow the finger: grabbing one would tie the touch down and keep
    // it from grabbing anything else, so only dynamic bodies count.
    if (!body || body->bodyType() != engine::RigidbodyType2D::Dynamic) return false;
    const PhysicsGrabSettings* s = body->GetComponent<PhysicsGrabSettings>();
    return !s || !s->ignore;
}

engine::Rigidbody2D* PhysicsTouchInput::FirstGrabbable(int count) {
    auto found = std::span(results).first(static_cast<size_t>(count));
    // Nearest to the camera first; colliders at equal z come in no defined order.
    std::sort(found.begin(), found.end(), [](engine::Collider2D* a, engine::Collider2D* b) {
        return a->transform()->position().z < b->transform()->position().z;
    });
    for (engine::Collider2D* c : found)
        if (engine::Rigidbody2D* body = c->attachedRigidbody(); CanBeGrabbed(body)) return body;
    return nullptr;
}

engine::Rigidbody2D* PhysicsTouchInput::Overlap(engine::Vec2 worldPos) {
    int count = engine::Physics2D::OverlapPointNonAlloc(worldPos, results);
    if (engine::Rigidbody2D* body = FirstGrabbable(count)) return body;
    // A thin body just beside the finger still counts; the nearest ring that reaches a
    // grabbable body wins over bodies farther out.
    for (int k = 0; k < kSearchRings; ++k) {
        float radius = kFirstRingRadius + kRingRadiusRange * static_cast<float>(k) /
                                              static_cast<float>(kSearchRings - 1);
        count = engine::Physics2D::OverlapCircleNonAlloc(worldPos, radius, results);
        if (engine::Rigidbody2D* body = FirstGrabbable(count)) return body;
    }
    return nullptr;
}

engine::Camera* PhysicsTouchInput::cam() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        std::vector<engine::Camera*> all = engine::Camera::allCameras();
        if (!all.empty()) camera = all.front();
    }
    if (!camera) {
        // Asked every frame for every touch: one error until a camera turns up again.
        if (!reportedNoCamera_) engine::Log::Error("no camera found for input");
        reportedNoCamera_ = true;
        return nullptr;
    }
    reportedNoCamera_ = false;
    return camera;
}

std::optional<engine::Vec2> PhysicsTouchInput::WorldPoint(engine::Vec2 screenPosition) {
    engine::Camera* camera = cam();
    if (!camera) return std::nullopt;
    // Our cameras are orthographic and look along z: the point under the finger is the
    // same at every depth, over a collider or over empty space.
    return camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0}).xy();
}

// ---- lifecycle ----

void PhysicsTouchInput::Awake() {
    PhysicsTouchInput* previous = instance();
    if (previous && previous != this)
        engine::Log::Warning("PhysicsTouchInput on '" + gameObject()->path() +
                             "': another one is on '" + previous->gameObject()->path() +
                             "'; only the newest grabs");
    // Entries left by a scene or run that is gone hold touches nobody tracks.
    if (!previous) grabObjectsDict.clear();
    instance_ = this;
}

void PhysicsTouchInput::Start() {
    InputManager* input = Game::input();
    if (!input) input = engine::FindObjectOfType<InputManager>(true);
    if (!input) {
        engine::Log::Error("PhysicsTouchInput on '" + gameObject()->path() +
                           "': no InputManager is loaded, so touches grab nothing");
        return;
    }
    input_ = input;
    startId_ = input->OnStartTouch.Add([this](const TouchReferencePtr& t) { OnStartTouch(t); });
    updateId_ = input->OnUpdateTouch.Add([this](const TouchReferencePtr& t) { OnUpdateTouch(t); });
    endId_ = input->OnEndTouch.Add([this](const TouchReferencePtr& t) { OnEndTouch(t); });
}

void PhysicsTouchInput::OnDestroy() {
    if (InputManager* input = input_.get()) {
        input->OnStartTouch.Remove(startId_);
        input->OnUpdateTouch.Remove(updateId_);
        input->OnEndTouch.Remove(endId_);
    }
    if (instance() != this) return;
    instance_.Reset();
    // Another one still in the scene takes over; the touch bodies went with this object.
    for (PhysicsTouchInput* other : engine::FindObjectsOfType<PhysicsTouchInput>(true))
        if (other != this && !other->isDestroying() && other->wasAwoken()) instance_ = other;
    grabObjectsDict.clear();
}

// ---- touches ----

void PhysicsTouchInput::OnStartTouch(const TouchReferencePtr& touch) {
    if (instance() != this || !isActiveAndEnabled() || touch->ignoreInput) return;
    std::optional<engine::Vec2> point = WorldPoint(touch->position);
    if (!point) return;

    // Built inactive, so the body enters the physics world kinematic and in its place.
    engine::GameObject* go = engine::GameObject::Create("touch-rigibody", transform());
    go->SetActive(false);
    go->transform()->SetPosition({point->x, point->y, 0});
    go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* grab = go->AddComponent<PhysicsGrabObject>();
    go->AddComponent<DisplaySpring>();
    go->SetActive(true);
    grabObjectsDict.emplace_back(touch, grab);
}

void PhysicsTouchInput::OnUpdateTouch(const TouchReferencePtr& touch) {
    if (instance() != this) return;
    if (touch->ignoreInput) {
        OnEndTouch(touch);
        return;
    }
    PhysicsGrabObject* grab = GetGrabObject(touch);
    if (!grab) return;
    if (std::optional<engine::Vec2> target = WorldPoint(touch->position))
        grab->Drag(*target, maxForceDistance);
}

void PhysicsTouchInput::OnEndTouch(const TouchReferencePtr& touch) {
    if (instance() != this) return;
    auto it = std::find_if(grabObjectsDict.begin(), grabObjectsDict.end(),
                           [&](const GrabEntry& e) { return e.first == touch; });
    if (it == grabObjectsDict.end()) return;
    engine::Ref<PhysicsGrabObject> grab = it->second;
    grabObjectsDict.erase(it);
    if (PhysicsGrabObject* g = grab.get()) {
        g->SendReleaseEvent();
        engine::Destroy(g->gameObject());
    }
}

void PhysicsTouchInput::LateUpdate() {
    if (instance() != this) return;
    // A copy: a handler's call may end touches while the grabs are walked.
    lateScratch_.assign(grabObjectsDict.begin(), grabObjectsDict.end());
    for (const GrabEntry& e : lateScratch_)
        if (PhysicsGrabObject* grab = e.second.get()) grab->LateGrabUpdate(e.first->ignoreInput);
    lateScratch_.clear();
}

}  // namespace game
