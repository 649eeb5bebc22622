/*
 * Makes copies of a template on demand and tracks them in one list, which creation appends to and
 * destruction prunes.
 */
#include "game/util/BasicInstantiator.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"

namespace game {

engine::GameObject* BasicInstantiator::Create(engine::Transform* parent, engine::Vec3 position,
                                              float rotation) {
    if (!template_.isSet()) throw engine::Error("BasicInstantiator: no template set");
    engine::GameObject* obj = engine::Instantiate(template_, parent, position, rotation);
    obj->name = "Instance " + std::to_string(counter);
    ++counter;
    obj->SetActive(true);
    objects.emplace_back(obj);
    return obj;
}

void BasicInstantiator::Destroy(engine::Ref<engine::GameObject> ref) {
    engine::GameObject* obj = ref.get();
    // Also runs for a null ref, which then only clears the dead entries; the list is updated
    // before the object is destroyed.
    std::erase_if(objects, [obj](auto& r) { return !r || r.get() == obj; });
    if (obj) engine::Destroy(obj);
}

}  // namespace game
