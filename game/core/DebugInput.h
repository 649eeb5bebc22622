// Developer keys, in development builds only (a shipped game ignores them): T stops the
// frame clock and steps it, Escape lets it run again, Space ends the current sub-scene with
// its first ending, F held fast-forwards (frame clock every frame, time scale 5).
#pragma once
#include "engine/core/Component.h"

namespace game {

class DebugInput : public engine::Component {
    ENGINE_CLASS(DebugInput, engine::Component)
public:
    static constexpr float kFastForwardTimeScale = 5;

    static void Reflect(engine::Reflector<DebugInput>& r);
    void Update() override;
};

}  // namespace game
