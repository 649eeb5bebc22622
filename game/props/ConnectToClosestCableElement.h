// Ties the joint on this object to the link of a cable nearest to it, before the first
// frame: a prop hangs from, or holds, the middle of a cable.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Cable;

class ConnectToClosestCableElement : public engine::Component {
    ENGINE_CLASS(ConnectToClosestCableElement, engine::Component)
public:
    // Designer-set.
    engine::Ref<Cable> cable;

    static void Reflect(engine::Reflector<ConnectToClosestCableElement>& r);
    void Start() override;
};

}  // namespace game
