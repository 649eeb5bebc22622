// Audio resources hand their data path to the audio system, which decodes and keeps clips.
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

namespace engine::Resources {

AudioClip* LoadAudioClip(std::string_view name) {
    return AudioClip::Load(FindOrThrow(AudioKind(), name));
}

AudioClip* TryLoadAudioClip(std::string_view name) {
    auto found = Find(AudioKind(), name);
    return found ? AudioClip::Load(*found) : nullptr;
}

}  // namespace engine::Resources
