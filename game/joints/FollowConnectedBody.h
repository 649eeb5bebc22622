// Keeps its object on the far end of a joint — the connected anchor, carried by the
// connected body — turned like that body: a drawing that belongs to the connected part but
// lives elsewhere in the hierarchy follows it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Joint2D.h"

namespace game {

class FollowConnectedBody : public engine::Component {
    ENGINE_CLASS(FollowConnectedBody, engine::Component)
public:
    engine::Ref<engine::Joint2D> target;

    // Moves there now. A joint anchored to the world holds its connected anchor in world
    // space: the object goes there and keeps its rotation.
    void Follow();

    static void Reflect(engine::Reflector<FollowConnectedBody>& r);
    void Start() override;
    void Update() override;
};

}  // namespace game
