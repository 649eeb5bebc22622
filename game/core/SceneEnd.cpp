/*
 * Binds an ending's designer-set fields to their data names; currentCount is left out, being
 * counted only at run time.
 */
#include "game/core/SceneEnd.h"

#include "engine/data/FieldTraits.h"
#include "game/core/SubSceneState.h"

namespace game {

void SceneEnd::Reflect(engine::Reflector<SceneEnd>& r) {
    r.Field("name", &SceneEnd::name)
        .Field("toState", &SceneEnd::toState)
        .Field("enabled", &SceneEnd::enabled)
        .Field("delay", &SceneEnd::delay)
        .Field("maxCount", &SceneEnd::maxCount);
}

}  // namespace game
