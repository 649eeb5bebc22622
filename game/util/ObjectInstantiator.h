// A component that makes objects from its template, through a pool (usePooling) or by
// plain creation; the pool's instances wait under this component's own object.
#pragma once
#include "engine/core/Component.h"
#include "engine/data/Instantiate.h"
#include "game/util/BasicInstantiator.h"
#include "game/util/IInstantiator.h"
#include "game/util/ObjectPoolInstantiator.h"

namespace game {

class ObjectInstantiator : public engine::Component, public IInstantiator {
    ENGINE_CLASS(ObjectInstantiator, engine::Component)
public:
    bool usePooling = true;
    // "template" in data.
    engine::TemplateRef template_;
    // Instances made into the pool on creation.
    int startPoolSize = 0;

    // The pool when usePooling is set, else the basic instantiator.
    IInstantiator& instantiator();
    ObjectPoolInstantiator& objectPool() { return pool_; }
    BasicInstantiator& basicInstantiator() { return basic_; }

    engine::GameObject* Create(engine::Transform* parent, engine::Vec3 position,
                               float rotation) override;
    void Destroy(engine::Ref<engine::GameObject> obj) override;

    static void Reflect(engine::Reflector<ObjectInstantiator>& r);
    void Awake() override;

private:
    ObjectPoolInstantiator pool_;
    BasicInstantiator basic_;
};

}  // namespace game
