// Marks its scene object (its whole root, for a child) to survive the loading of other
// scenes.
#pragma once
#include "engine/core/Component.h"

namespace game {

class PersistAcrossScenes : public engine::Component {
    ENGINE_CLASS(PersistAcrossScenes, engine::Component)
public:
    void Awake() override;
};

}  // namespace game
