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
    // tan repeats every 180°: bring the angle into [-90, 90) first, then keep it off ±90.
    float a = std::fmod(degrees + 90.0f, 180.0f);
    if (a < 0) a += 180.0f;
    a -= 90.0f;
    a = engine::Mathf::Clamp(a, -kMaxLightAngle, kMaxLightAngle);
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
