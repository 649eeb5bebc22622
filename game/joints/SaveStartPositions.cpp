#include "game/joints/SaveStartPositions.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(SaveStartPositions)

void SaveStartPositions::Reflect(engine::Reflector<SaveStartPositions>& r) {
    r.Method("ResetStartPosRot", &SaveStartPositions::ResetStartPosRot);
}

void SaveStartPositions::Start() {
    transforms.clear();
    startPositions.clear();
    startRotations.clear();
    for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(false)) {
        transforms.emplace_back(t);
        startPositions.push_back(t->position());
        startRotations.push_back(t->rotation());
    }
}

void SaveStartPositions::ResetStartPosRot() {
    // Parents come before their children in the list, so a child's world pose is set after
    // its parent has moved.
    for (size_t i = 0; i < transforms.size(); ++i) {
        engine::Transform* t = transforms[i].get();
        if (!t) continue;
        t->SetPosition(startPositions[i]);
        t->SetRotation(startRotations[i]);
    }
}

}  // namespace game
