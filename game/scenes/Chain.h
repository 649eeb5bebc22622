// The two figures of the chain sub-scene, on the object of its script machine: the single
// figure that slides into its chain and the chain loop that takes the impact.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/InteractiveObject.h"

namespace game {

class Chain : public engine::Component {
    ENGINE_CLASS(Chain, engine::Component)
public:
    engine::Ref<InteractiveObject> singlePlayer;
    engine::Ref<InteractiveObject> loop;

    static void Reflect(engine::Reflector<Chain>& r);
};

}  // namespace game
