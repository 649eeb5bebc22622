// The credits roll: one entry shown at a time; past the last the sub-scene it sits in ends
// by its first ending.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class Credits : public engine::Component {
    ENGINE_CLASS(Credits, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> objs;
    int objId = -1;

    void Next();
    static void Reflect(engine::Reflector<Credits>& r);
    void Start() override;
};

}  // namespace game
