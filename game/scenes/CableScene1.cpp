/*
 * Picks between two endings by titleShown, which the first release sets and nothing in this class
 * clears, so only plug-ins that come after that release turn the picture over.
 */
#include "game/scenes/CableScene1.h"

#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"
#include "game/scenes/SceneScriptUtils.h"

namespace game {

ENGINE_REGISTER(CableScene1)

void CableScene1::Reflect(engine::Reflector<CableScene1>& r) {
    r.Method("OnReleasePlugged", &CableScene1::OnReleasePlugged)
        .Method("OnPlug", &CableScene1::OnPlug);
}

void CableScene1::OnReleasePlugged() {
    if (!titleShown) {
        titleShown = true;
        EndSubScene(this, "title");
        return;
    }
    EndSubScene(this, "nextcable");
}

void CableScene1::OnPlug() {
    // The plug-in leading to the first release falls here too.
    if (!titleShown) return;
    if (MainCamera* cam = MainCamera::instance()) cam->Invert();
}

}  // namespace game
