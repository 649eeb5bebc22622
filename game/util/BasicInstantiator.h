// Plain creation and destruction behind the instantiator interface: every Create makes a
// fresh copy of the template, every Destroy destroys.
#pragma once
#include <vector>
#include "engine/data/Instantiate.h"
#include "game/util/IInstantiator.h"

namespace game {

class BasicInstantiator : public IInstantiator {
public:
    BasicInstantiator() = default;
    explicit BasicInstantiator(engine::TemplateRef templateRef)
        : template_(std::move(templateRef)) {}

    // What copies are made from ("template" in data; the word is taken in C++).
    engine::TemplateRef template_;
    int counter = 0;
    // The copies Create made that are still alive. Create adds each copy; Destroy removes
    // its object together with every entry whose copy is already gone (destroyed elsewhere,
    // or with its scene), so the list never grows with dead entries.
    std::vector<engine::Ref<engine::GameObject>> objects;

    // A copy named "Instance <counter>", placed at the world position and rotation given,
    // under `parent`, active. Throws engine::Error when no template is set.
    engine::GameObject* Create(engine::Transform* parent, engine::Vec3 position,
                               float rotation) override;
    void Destroy(engine::Ref<engine::GameObject> obj) override;
};

}  // namespace game
