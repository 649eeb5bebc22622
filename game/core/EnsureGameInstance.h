// Sits in every scene that can be loaded first: makes sure exactly one Game exists by
// instantiating the game template when there is none, then removes itself.
#pragma once
#include "engine/core/Component.h"
#include "engine/data/Instantiate.h"

namespace game {

class EnsureGameInstance : public engine::Component {
    ENGINE_CLASS(EnsureGameInstance, engine::Component)
public:
    // The game's global scene object: Game, the input manager, the frame clock, ...
    engine::TemplateRef gameTemplate;

    static void Reflect(engine::Reflector<EnsureGameInstance>& r);
    void Awake() override;
};

}  // namespace game
