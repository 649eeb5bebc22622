// Removes its own scene object before its first frame and does nothing else: a marker that
// scene data may carry.
#pragma once
#include "engine/core/Component.h"

namespace game {

class LoadFirstScene : public engine::Component {
    ENGINE_CLASS(LoadFirstScene, engine::Component)
public:
    void Start() override;
};

}  // namespace game
