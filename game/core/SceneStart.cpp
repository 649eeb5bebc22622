/*
 * Binds an entrance's fields to their data names; SubSceneState::RunEnding picks the entrance and
 * raises its event.
 */
#include "game/core/SceneStart.h"

#include "engine/data/FieldTraits.h"
#include "game/core/SubSceneState.h"

namespace game {

void SceneStart::Reflect(engine::Reflector<SceneStart>& r) {
    r.Field("fromState", &SceneStart::fromState)
        .Field("name", &SceneStart::name)
        .Field("onEnterState", &SceneStart::onEnterState);
}

}  // namespace game
