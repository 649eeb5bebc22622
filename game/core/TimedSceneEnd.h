// Ends its sub-scene with the first ending a fixed time after the sub-scene is entered.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class SubSceneState;

class TimedSceneEnd : public engine::Component {
    ENGINE_CLASS(TimedSceneEnd, engine::Component)
public:
    // Seconds of game time from the activation to the end.
    float time = 3;

    static void Reflect(engine::Reflector<TimedSceneEnd>& r);
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine EndLater();

    engine::Ref<SubSceneState> scene_;
};

}  // namespace game
