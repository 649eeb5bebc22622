// Starts the two fingers' animation before its first frame (a component, not a state).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/InteractiveObject.h"

namespace game {

class StartFingersState : public engine::Component {
    ENGINE_CLASS(StartFingersState, engine::Component)
public:
    engine::Ref<InteractiveObject> fingers;

    static void Reflect(engine::Reflector<StartFingersState>& r);
    void Start() override;
};

}  // namespace game
