// A pool of copies of one template: instances wait inactive under a container, are handed
// out last in, first out, and come back with their IPoolReturnHandlers reset. The pool
// grows by one whenever it runs dry and never shrinks.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include "engine/core/Component.h"
#include "engine/data/Instantiate.h"
#include "game/util/IInstantiator.h"

namespace game {

class ObjectPoolInstantiator : public IInstantiator {
public:
    ObjectPoolInstantiator() = default;
    ObjectPoolInstantiator(engine::TemplateRef templateRef, engine::Transform* container,
                           std::string name);

    // What instances are copied from ("template" in data; the word is taken in C++).
    engine::TemplateRef template_;
    // Parent of every pooled, inactive instance.
    engine::Ref<engine::Transform> containerTransform;
    // Base name of the instances: "<objectName> <counter>".
    std::string objectName;
    // Logs every pool movement.
    bool debug = false;
    // Inactive instances ready for use, used as a stack.
    std::vector<engine::Ref<engine::GameObject>> pool;
    // Instances handed out and not yet returned.
    std::vector<engine::Ref<engine::GameObject>> activeFromPool;
    // The IPoolReturnHandler components of each instance (by its instance id), recorded
    // when it first went into the pool.
    std::unordered_map<uint64_t, std::vector<engine::Ref<engine::Component>>> poolReturnHandlers;
    // Instances made so far.
    int counter = 0;

    engine::GameObject* Create(engine::Transform* parent, engine::Vec3 position,
                               float rotation) override;
    // Returns an instance handed out by this pool; one it did not hand out is destroyed
    // (with a warning); one already back in the pool is left alone (with a warning).
    void Destroy(engine::Ref<engine::GameObject> obj) override;

    void FillPool(int startPoolSize);
    void AddToPool(engine::GameObject* obj);
    // Copies the template into the pool; throws engine::Error when no template is set.
    engine::GameObject* CreateInstanceInPool();
    // The last pooled instance, or null when the pool is empty.
    engine::GameObject* GetFromPool();
    void ReturnToPool(engine::Ref<engine::GameObject> obj);
};

}  // namespace game
