#include "engine/audio/AudioSpatial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine::AudioSpatial {
namespace {
constexpr float kTwoPi = 2 * Mathf::PI;
}

float LinearRollOff(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) return 1;
    if (distance >= maxDistance) return 0;
    return 1 - (distance - minDistance) / (maxDistance - minDistance);
}

float DopplerFactor(Vec3 listenerPosition, Vec3 listenerVelocity, Vec3 sourcePosition,
                    Vec3 sourceVelocity, float dopplerLevel) {
    Vec3 toListener = listenerPosition - sourcePosition;
    float distance = toListener.magnitude();
    if (dopplerLevel <= 0 || distance < 1e-6f) return 1;
    Vec3 u = toListener / distance;
    // Speeds along the line from the source to the listener: a source coming closer and a
    // listener moving away both count positive.
    float listenerSpeed = Vec3::Dot(listenerVelocity, u);
    float sourceSpeed = Vec3::Dot(sourceVelocity, u);
    // Near the speed of sound the formula runs off to infinity; hold the speeds below it.
    float limit = 0.9f * kSpeedOfSound / dopplerLevel;
    listenerSpeed = std::clamp(listenerSpeed, -limit, limit);
    sourceSpeed = std::clamp(sourceSpeed, -limit, limit);
    return (kSpeedOfSound - dopplerLevel * listenerSpeed) /
           (kSpeedOfSound - dopplerLevel * sourceSpeed);
}

VoiceParams Place(const SourceMix& s, const ListenerPose& listener) {
    VoiceParams p;
    float blend = Mathf::Clamp01(s.spatialBlend);
    p.loop = s.loop;
    p.spatial = blend > 0;

    Vec3 offset = s.position - listener.position;
    // Into the listener's axes: undo its rotation about the depth axis.
    float a = -listener.rotation * Mathf::Deg2Rad;
    float c = std::cos(a), sn = std::sin(a);
    Vec3 local{c * offset.x - sn * offset.y, sn * offset.x + c * offset.y, offset.z};
    float distance = local.magnitude();
    p.direction = distance > 1e-6f ? local / distance : Vec3{0, 0, 1};

    float rollOff = LinearRollOff(distance, s.minDistance, s.maxDistance);
    p.gain = std::max(0.0f, s.gain) * Mathf::LerpUnclamped(1, rollOff, blend);

    float doppler = 1;
    if (p.spatial && s.dopplerLevel > 0) {
        doppler = DopplerFactor(listener.position, listener.velocity, s.position, s.velocity,
                                s.dopplerLevel * blend);
    }
    p.pitch = std::max(0.0f, s.pitch) * doppler;

    // A flat sound is everywhere at once; a placed one as wide as its spread. Stereo clips
    // keep their two channels apart by the spread instead.
    float spread = Mathf::Clamp(s.spread, 0, 360) * Mathf::Deg2Rad;
    if (s.stereo) {
        p.extent = Mathf::LerpUnclamped(kTwoPi, 0, blend);
        p.stereoWidth = spread;
    } else {
        p.extent = Mathf::LerpUnclamped(kTwoPi, spread, blend);
    }
    return p;
}

}  // namespace engine::AudioSpatial
