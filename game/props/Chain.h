// The two figures of the chain sub-scene, held for its script state: the one who slides
// down the chain and the loop it hangs from. No behaviour of its own.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class InteractiveObject;

class Chain : public engine::Component {
    ENGINE_CLASS(Chain, engine::Component)
public:
    // Designer-set.
    engine::Ref<InteractiveObject> singlePlayer;
    engine::Ref<InteractiveObject> loop;

    static void Reflect(engine::Reflector<Chain>& r);
};

}  // namespace game
