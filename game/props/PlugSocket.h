// Marks where a plug goes in: a designer's note on a socket object. No behaviour reads it;
// the socket itself is a Plug of the other type and direction.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class PlugSocket : public engine::Component {
    ENGINE_CLASS(PlugSocket, engine::Component)
public:
    // Its own transform when left empty.
    engine::Ref<engine::Transform> plugTransform;

    static void Reflect(engine::Reflector<PlugSocket>& r);
    void Awake() override;
};

}  // namespace game
