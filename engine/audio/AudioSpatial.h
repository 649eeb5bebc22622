// How a source sounds from where the listener stands: linear roll-off, spatial blend,
// spread and Doppler turned into the gain, pitch and direction a device voice plays with.
#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/core/Vector.h"

namespace engine {

// The speed of sound for Doppler, in world units per second (OpenAL's own default).
inline constexpr float kSpeedOfSound = 343.3f;

struct ListenerPose {
    Vec3 position;
    float rotation = 0;  // degrees about the depth axis, counter-clockwise
    Vec3 velocity;       // world units per real second
};

// The source's designer values and its place; `gain` is volume times its bus's gain.
struct SourceMix {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool stereo = false;
    float spatialBlend = 0;  // 0 flat, 1 fully placed
    float spread = 0;        // degrees, 0..360
    float dopplerLevel = 1;
    float minDistance = 1;
    float maxDistance = 500;
    Vec3 position;
    Vec3 velocity;
};

namespace AudioSpatial {

// 1 up to minDistance, 0 from maxDistance, a straight line between.
float LinearRollOff(float distance, float minDistance, float maxDistance);
// The pitch factor of the relative motion along the line between the two (OpenAL's formula).
float DopplerFactor(Vec3 listenerPosition, Vec3 listenerVelocity, Vec3 sourcePosition,
                    Vec3 sourceVelocity, float dopplerLevel);
// Everything together, for a voice.
VoiceParams Place(const SourceMix& source, const ListenerPose& listener);

}  // namespace AudioSpatial
}  // namespace engine
