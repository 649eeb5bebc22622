// Making a scene object from a template and getting rid of it again, with or without a
// pool behind it.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace game {

class IInstantiator {
public:
    virtual ~IInstantiator() = default;
    // An active object under `parent` (null: a root) at this world position and rotation.
    virtual engine::GameObject* Create(engine::Transform* parent, engine::Vec3 position,
                                       float rotation) = 0;
    // Takes the object back. A Ref reads null for an object already destroyed, which is
    // reported rather than touched.
    virtual void Destroy(engine::Ref<engine::GameObject> obj) = 0;
};

}  // namespace game
