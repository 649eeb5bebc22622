// An editing aid that placed an object on a joint's connected anchor while a scene was laid
// out. The game has no editor: it removes itself when the game runs.
#pragma once
#include "engine/core/Component.h"

namespace game {

class FollowConnectedInEditor : public engine::Component {
    ENGINE_CLASS(FollowConnectedInEditor, engine::Component)
public:
    static void Reflect(engine::Reflector<FollowConnectedInEditor>& r);
    void Awake() override;
};

}  // namespace game
