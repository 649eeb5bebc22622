/*
 * Loading and creating both go through the current audio system, which holds the clips, so callers
 * get plain pointers that they do not own. The field traits turn a path in data into such a clip
 * and back.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/data/LoadContext.h"

namespace engine {

ENGINE_REGISTER(AudioClip)

AudioClip::AudioClip(std::string clipName, AudioSamples samples)
    : data_(std::make_shared<const AudioSamples>(std::move(samples))) {
    name = std::move(clipName);
}

AudioClip* AudioClip::Load(std::string_view path) {
    return AudioSystem::current().LoadClip(path);
}

AudioClip* AudioClip::Create(std::string name, AudioSamples samples) {
    return AudioSystem::current().KeepClip(
        std::make_unique<AudioClip>(std::move(name), std::move(samples)));
}

void FieldTraits<AssetRef<AudioClip>>::Read(AssetRef<AudioClip>& v, const Json& j,
                                            LoadContext& ctx) {
    // Cleared first, so a null, a wrong type or a failed load leaves no old clip behind.
    v.asset = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) {
        ctx.Fail(Name(), j);
        return;
    }
    // Decoded when only checking data too: a broken sound file is a data error.
    try {
        v.asset = AudioClip::Load(j.get<std::string>());
    } catch (const std::exception& e) {
        // The exception becomes a data error that names the field's place.
        ctx.Error(ctx.Where() + ": " + e.what());
    }
}

Json FieldTraits<AssetRef<AudioClip>>::Write(const AssetRef<AudioClip>& v) {
    return v.asset ? Json(v.asset->path) : Json();
}

}  // namespace engine
