// Plays a bare clip at a place or on an object, outside the sound definitions (recorded
// speech uses it). Each clip gets its own object under "__SOUNDS", which survives scene
// loads, and removes itself when the clip has finished.
#pragma once
#include <optional>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"

namespace game::AudioUtils {

inline constexpr const char* kContainerName = "__SOUNDS";

// The parent of the clips' objects, made on first use and kept across scene loads.
engine::GameObject* container();

// Starts `clip` on a new object "Temp Audio (<clip name>)": attached to `attachToObject`
// at `localPosition` in its space (none: at `localPosition` in the world), with spread and
// Doppler 0. `persistent` keeps the object across scene loads. Throws engine::Error without
// a clip.
engine::AudioSource* PlayClip(engine::AudioClip* clip, float volume,
                              engine::GameObject* attachToObject,
                              std::optional<engine::Vec3> localPosition = std::nullopt,
                              float pitch = 1, bool loop = false, float spatialBlend = 1,
                              bool persistent = false);

}  // namespace game::AudioUtils
