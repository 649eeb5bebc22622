/*
 * Hands out copies of a template and takes them back for reuse, moving each between two lists:
 * pool while it waits, activeFromPool while it is in use. Create pops an instance, making one
 * first if none is usable, then places and activates it. Destroy looks up which list holds the
 * object, deactivates it, puts it back under the container and passes it to ReturnToPool, which
 * runs its reset handlers. Instances can also be destroyed elsewhere, so both lists may hold dead
 * entries until these steps drop them.
 */
#include "game/util/ObjectPoolInstantiator.h"

#include <algorithm>
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/util/IPoolReturnHandler.h"

namespace game {
namespace {

// An object that is gone, or destroyed and about to go at the end of the frame.
bool Gone(const engine::GameObject* obj) {
    return !obj || obj->isDestroying();
}

std::string NameOf(const engine::GameObject* obj) {
    return obj ? obj->name : "null";
}

bool Holds(const std::vector<engine::Ref<engine::GameObject>>& list,
           const engine::GameObject* obj) {
    // Callers pass a live object, so entries that read null never match.
    return std::any_of(list.begin(), list.end(), [obj](auto& r) { return r.get() == obj; });
}

}  // namespace

ObjectPoolInstantiator::ObjectPoolInstantiator(engine::TemplateRef templateRef,
                                               engine::Transform* container, std::string name)
    : template_(std::move(templateRef)),
      containerTransform(container),
      objectName(std::move(name)) {}

engine::GameObject* ObjectPoolInstantiator::CreateInstanceInPool() {
    if (!template_.isSet())
        throw engine::Error("ObjectPoolInstantiator '" + objectName + "': no template set");
    engine::GameObject* obj = engine::Instantiate(template_, containerTransform.get());
    obj->name = objectName + " " + std::to_string(counter);
    ++counter;
    AddToPool(obj);
    return obj;
}

void ObjectPoolInstantiator::AddToPool(engine::GameObject* obj) {
    pool.emplace_back(obj);
    std::vector<engine::Ref<engine::Component>> handlers;
    // Handlers are looked up once and kept by instance id, so a return needs no component search;
    // a handler component added later is not reset.
    for (auto* h : obj->GetComponents<IPoolReturnHandler>())
        if (auto* c = dynamic_cast<engine::Component*>(h)) handlers.emplace_back(c);
    if (!handlers.empty()) poolReturnHandlers[obj->instanceId()] = std::move(handlers);
    obj->SetActive(false);
    obj->transform()->SetParent(containerTransform.get());
    if (debug) engine::Log::Info("Added object to pool: '" + obj->name + "'");
}

void ObjectPoolInstantiator::FillPool(int startPoolSize) {
    // A size of zero or less makes none.
    for (int i = 0; i < startPoolSize; ++i) CreateInstanceInPool();
}

engine::GameObject* ObjectPoolInstantiator::GetFromPool() {
    // Instances destroyed while they waited (their scene went away) are skipped.
    while (!pool.empty()) {
        engine::GameObject* obj = pool.back().get();
        pool.pop_back();
        // An instance already marked for destruction still reads non-null, so it is dropped here
        // too.
        if (!Gone(obj)) return obj;
    }
    return nullptr;
}

engine::GameObject* ObjectPoolInstantiator::Create(engine::Transform* parent, engine::Vec3 position,
                                                   float rotation) {
    engine::GameObject* obj = GetFromPool();
    if (!obj) {
        CreateInstanceInPool();
        // Takes the instance just made, which CreateInstanceInPool left at the back of the pool.
        obj = GetFromPool();
    }
    activeFromPool.emplace_back(obj);
    // The parent comes first, then the world pose, so reparenting cannot shift it. Activation is
    // last, so components woken by it find the object in place.
    obj->transform()->SetParent(parent);
    obj->transform()->SetPositionAndRotation(position, rotation);
    obj->SetActive(true);
    if (debug) engine::Log::Info("Activate pool obj '" + obj->name + "'");
    return obj;
}

void ObjectPoolInstantiator::Destroy(engine::Ref<engine::GameObject> ref) {
    engine::GameObject* obj = ref.get();
    if (Gone(obj)) {
        engine::Log::Error("Can't deactivate obj '" + NameOf(obj) + "' beacuse it doesn't exist");
        return;
    }
    if (!Holds(activeFromPool, obj)) {
        if (Holds(pool, obj)) {
            // A second return of the same instance: destroying it would leave a dead entry
            // in the pool, so it stays where it is.
            engine::Log::Warning("'" + obj->name +
                                 "' is already back in the pool; the second return is ignored");
            return;
        }
        engine::Log::Warning(
            "'" + obj->name +
            "' was not created with pool, will destroy instead of return to pool.");
        engine::Destroy(obj);
        return;
    }
    std::erase_if(activeFromPool, [obj](auto& r) { return r.get() == obj || !r; });
    // Done before ReturnToPool, so the handlers run on an inactive object that already sits under
    // the container.
    obj->SetActive(false);
    obj->transform()->SetParent(containerTransform.get());
    ReturnToPool(obj);
    if (debug) engine::Log::Info("Deactivate '" + obj->name + "' back to pool");
}

// Neither deactivates the object nor removes it from activeFromPool; Destroy has done both by the
// time it calls this.
void ObjectPoolInstantiator::ReturnToPool(engine::Ref<engine::GameObject> ref) {
    engine::GameObject* obj = ref.get();
    if (obj) {
        auto it = poolReturnHandlers.find(obj->instanceId());
        if (it != poolReturnHandlers.end())
            for (auto& c : it->second)
                if (auto* h = dynamic_cast<IPoolReturnHandler*>(c.get())) h->ResetForPooling();
    }
    // Tested after the handlers, since one of them may destroy the object; it then stays out of
    // the pool and its handler entry is dropped.
    if (Gone(obj)) {
        engine::Log::Error("Can't return object '" + NameOf(obj) +
                           "' to pool beacuse it doesn't exist");
        if (obj) poolReturnHandlers.erase(obj->instanceId());
        return;
    }
    pool.emplace_back(obj);
}

}  // namespace game
