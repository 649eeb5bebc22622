/*
 * Destroys the whole object in Start, taking any sibling components with it.
 */
#include "game/core/LoadFirstScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

ENGINE_REGISTER(LoadFirstScene)

void LoadFirstScene::Start() {
    engine::Destroy(gameObject());
}

}  // namespace game
