#include "game/core/AnalyticsStart.h"

#include "engine/analytics/Analytics.h"

namespace game {

ENGINE_REGISTER(AnalyticsStart)

void AnalyticsStart::Reflect(engine::Reflector<AnalyticsStart>&) {}

void AnalyticsStart::Start() {
    // Limited first: the service collects nothing before Initialize, so no event ever goes
    // out with the fuller record.
    engine::Analytics::SetLimitUserTracking(true);
    engine::Analytics::Initialize();
}

}  // namespace game
