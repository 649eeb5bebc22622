#include "game/shadows/ShadowSettings.h"

#include <cmath>
#include "engine/core/Application.h"
#include "engine/core/Mathf.h"
#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(ShadowSettings)

void ShadowSettings::Reflect(engine::Reflector<ShadowSettings>& r) {
    r.Field("lightAngle", &ShadowSettings::lightAngle)
        .Field("lightAngleZ", &ShadowSettings::lightAngleZ)
        .Field("distScaleFactor", &ShadowSettings::distScaleFactor);
}

float ShadowSettings::LimitedTan(float degrees) {
    // tan repeats every 180°; the remainder keeps ±90° (and 270° as -90°) on the side the
    // light comes from, so the limit keeps the shadow's direction.
    const float a =
        engine::Mathf::Clamp(std::remainder(degrees, 180.0f), -kMaxLightAngle, kMaxLightAngle);
    return std::tan(a * engine::Mathf::Deg2Rad);
}

float ShadowSettings::lightAngleTanZ() {
    if (!tanZKnown_ || engine::Application::isDevelopmentBuild()) {
        cachedTanZ_ = LimitedTan(lightAngleZ);
        tanZKnown_ = true;
    }
    return cachedTanZ_;
}

}  // namespace game
