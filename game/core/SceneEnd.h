// One named way a sub-scene can end: where it leads, after how long, and how often it may
// run. Sub-scenes list them in data; scene scripts pick them by name.
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "engine/data/Reflect.h"

namespace game {

class SubSceneState;

struct SceneEnd {
    ENGINE_STRUCT(SceneEnd)
    // What scene scripts ask for ("nextcable", "finished", ...).
    std::string name = "default";
    // The sub-scene entered when the ending runs; none = the sub-scene stays.
    engine::Ref<SubSceneState> toState;
    // A disabled ending is refused.
    bool enabled = true;
    // Seconds of game time between the request and the switch; 0 switches inside the request.
    float delay = 0;
    // How often the ending may run; 0 = without limit.
    int maxCount = 0;

    // Run-time only: how often it has run so far.
    int currentCount = 0;

    static void Reflect(engine::Reflector<SceneEnd>& r);
};

}  // namespace game
