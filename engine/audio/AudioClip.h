// A sound to play: the decoded samples of a WAV, OGG or FLAC file from the data folders, or
// samples made by code. Each file is decoded once per run; data names clips by their path
// ("sounds/click.ogg") and the running audio system keeps them.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include "engine/audio/AudioSamples.h"
#include "engine/data/Asset.h"

namespace engine {

class AudioClip final : public Asset {
    ENGINE_CLASS(AudioClip, Asset)
public:
    AudioClip() = default;
    AudioClip(std::string name, AudioSamples samples);

    // The clip of a data path, decoded on first use. Throws engine::Error naming the file
    // when it is missing, unreadable or neither mono nor stereo.
    static AudioClip* Load(std::string_view path);
    // A clip made by code; the running audio system keeps it until the run ends.
    static AudioClip* Create(std::string name, AudioSamples samples);

    // Seconds.
    float length() const { return static_cast<float>(data_->length()); }
    int frequency() const { return data_->frequency; }
    int channels() const { return data_->channels; }
    // Sample frames per channel.
    int samples() const { return static_cast<int>(data_->frames()); }

    // Shared with the voices that play it, so a playing sound outlives its clip.
    const std::shared_ptr<const AudioSamples>& data() const { return data_; }

private:
    std::shared_ptr<const AudioSamples> data_ = std::make_shared<AudioSamples>();
};

// Clip fields hold the clip's data path; reading one decodes the file.
template <>
struct FieldTraits<AssetRef<AudioClip>> {
    static std::string Name() { return "the path of a sound file (wav, ogg, flac)"; }
    static void Read(AssetRef<AudioClip>& v, const Json& j, LoadContext& ctx);
    static void Copy(const AssetRef<AudioClip>& src, AssetRef<AudioClip>& dst, CopyContext&) {
        dst = src;
    }
    static Json Write(const AssetRef<AudioClip>& v);
};

}  // namespace engine
