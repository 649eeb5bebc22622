/*
 * Steps through a list of objects with one active at a time, then ends the enclosing sub-scene.
 */
#include "game/gui/Credits.h"

#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/core/SubSceneState.h"

namespace game {

ENGINE_REGISTER(Credits)

void Credits::Reflect(engine::Reflector<Credits>& r) {
    r.Field("objs", &Credits::objs).Method("Next", &Credits::Next);
}

void Credits::Start() {
    objId = -1;
    Next();
}

// With 3 entries, Start shows entry 0 and the third call after it makes objId 3, which hides them
// all and ends the scene. An empty list ends at Start.
void Credits::Next() {
    ++objId;
    int count = static_cast<int>(objs.size());
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* entry = objs[i].get()) entry->SetActive(i == objId);
    if (objId < count) return;
    if (SubSceneState* scene = SubSceneState::Of(this))
        scene->End();
    else
        engine::Log::Warning("Credits on '" + gameObject()->path() +
                             "': past the last entry, but no sub-scene above it to end");
}

}  // namespace game
