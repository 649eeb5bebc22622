/*
 * Forwards creation and destruction to one of two instantiators that Awake builds from the same
 * template.
 */
#include "game/util/ObjectInstantiator.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(ObjectInstantiator)

void ObjectInstantiator::Reflect(engine::Reflector<ObjectInstantiator>& r) {
    r.Field("usePooling", &ObjectInstantiator::usePooling)
        .Field("template", &ObjectInstantiator::template_)
        .Field("startPoolSize", &ObjectInstantiator::startPoolSize);
}

void ObjectInstantiator::Awake() {
    pool_ = ObjectPoolInstantiator(template_, transform(), gameObject()->name + " instance");
    // Must follow the assignment above, which replaces the pool's whole state. With a size above 0
    // and no template set, this throws.
    pool_.FillPool(startPoolSize);
    basic_ = BasicInstantiator(template_);
}

IInstantiator& ObjectInstantiator::instantiator() {
    // Read on each call, so an object should be returned under the setting it was created with:
    // the pool destroys, with a warning, what it did not hand out.
    if (usePooling) return pool_;
    return basic_;
}

engine::GameObject* ObjectInstantiator::Create(engine::Transform* parent, engine::Vec3 position,
                                               float rotation) {
    return instantiator().Create(parent, position, rotation);
}

void ObjectInstantiator::Destroy(engine::Ref<engine::GameObject> obj) {
    instantiator().Destroy(obj);
}

}  // namespace game
