// The light of a sub-scene for projected shadows: how far a point's shadow is shifted along
// the floor per unit of height (lightAngle), how far it reaches back across the floor
// (lightAngleZ) and how much the floor's depth is squashed (distScaleFactor). Usually one
// per sub-scene, found by ShadowUtils::FindShadowSettings.
#pragma once
#include "engine/core/Component.h"

namespace game {

class ShadowSettings : public engine::Component {
    ENGINE_CLASS(ShadowSettings, engine::Component)
public:
    // The steepest light the projection accepts, from the floor's normal: at 90° the light
    // would run along the floor and a shadow would lie infinitely far away.
    static constexpr float kMaxLightAngle = 85;

    // Degrees: the horizontal slant of the light.
    float lightAngle = -25;
    // Degrees: 0 lays every shadow flat on the floor line.
    float lightAngleZ = 0;
    float distScaleFactor = 0.8f;

    static void Reflect(engine::Reflector<ShadowSettings>& r);

    // tan(lightAngleZ), limited to kMaxLightAngle; computed on first use (on every use in a
    // development build, so that edits made while running show at once).
    float lightAngleTanZ();
    // tan of a slant in degrees, taken into [-90°, 90°] and limited to ±kMaxLightAngle, so a
    // light parallel to the floor gives a long but finite shadow instead of an infinite one.
    static float LimitedTan(float degrees);

private:
    float cachedTanZ_ = 0;
    bool tanZKnown_ = false;
};

}  // namespace game
