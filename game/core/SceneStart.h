// One entrance of a sub-scene: raised when the sub-scene is entered through a given ending
// of a given sub-scene, after the entry itself, so it can override what the entry set up.
#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"
#include "engine/data/Reflect.h"

namespace game {

class SubSceneState;

struct SceneStart {
    ENGINE_STRUCT(SceneStart)
    // The sub-scene that must have ended.
    engine::Ref<SubSceneState> fromState;
    // The ending's name, or "" for any ending of fromState.
    std::string name = "default";
    engine::DesignerEvent<> onEnterState;

    static void Reflect(engine::Reflector<SceneStart>& r);
};

}  // namespace game
