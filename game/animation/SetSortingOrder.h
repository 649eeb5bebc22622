// Puts the renderer of its object on a sorting layer before the first frame (despite the
// name it sets the layer, not the order within it).
#pragma once
#include <string>
#include "engine/core/Component.h"

namespace game {

class SetSortingOrder : public engine::Component {
    ENGINE_CLASS(SetSortingOrder, engine::Component)
public:
    std::string layerName = "Default";

    static void Reflect(engine::Reflector<SetSortingOrder>& r);
    void Start() override;
};

}  // namespace game
