// Starts the analytics service before its object's first frame, with user tracking limited
// from the first event on.
#pragma once
#include "engine/core/Component.h"

namespace game {

class AnalyticsStart : public engine::Component {
    ENGINE_CLASS(AnalyticsStart, engine::Component)
public:
    static void Reflect(engine::Reflector<AnalyticsStart>& r);
    void Start() override;
};

}  // namespace game
