/*
 * Registers its object with the scene manager as soon as it awakes.
 */
#include "game/core/PersistAcrossScenes.h"

#include "engine/data/SceneManager.h"

namespace game {

ENGINE_REGISTER(PersistAcrossScenes)

void PersistAcrossScenes::Awake() {
    engine::SceneManager::PersistAcrossScenes(gameObject());
}

}  // namespace game
