/*
 * Decodes a whole sound file into interleaved float samples and writes such samples out as WAV,
 * both through libsndfile. Each direction opens the file into an owning pointer, so the handle is
 * closed on return and on a throw alike. Reading sizes the buffer from the header, then trims it
 * to what was decoded.
 */
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <memory>

#include "engine/core/Error.h"

namespace engine::SoundFile {
namespace {

struct FileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using FilePtr = std::unique_ptr<SNDFILE, FileCloser>;

}  // namespace

AudioSamples Read(const std::string& path) {
    // libsndfile wants the format field zero before opening for reading; it then fills the struct
    // from the header.
    SF_INFO info{};
    FilePtr file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        throw Error("Audio clip '" + path + "' cannot be read: " + sf_strerror(nullptr));
    }
    if (info.channels != 1 && info.channels != 2) {
        throw Error("Audio clip '" + path + "' has " + std::to_string(info.channels) +
                    " channels; expected mono or stereo");
    }
    if (info.samplerate <= 0) {
        throw Error("Audio clip '" + path + "' has no sample rate");
    }
    AudioSamples samples;
    samples.channels = info.channels;
    samples.frequency = info.samplerate;
    // The count is in frames and the buffer in floats: 1000 stereo frames need 2000.
    samples.data.resize(static_cast<std::size_t>(info.frames) * info.channels);
    // Vorbis and FLAC may decode fewer frames than the header promised; keep what came.
    sf_count_t got = sf_readf_float(file.get(), samples.data.data(), info.frames);
    if (got < 0) got = 0;
    samples.data.resize(static_cast<std::size_t>(got) * info.channels);
    // A header that promises no frames gives empty samples; only a promise of frames with none
    // decoded is an error.
    if (got == 0 && info.frames > 0) {
        throw Error("Audio clip '" + path + "' decodes to no samples: " + sf_strerror(file.get()));
    }
    return samples;
}

void WriteWav(const std::string& path, const AudioSamples& samples, bool floatSamples) {
    // Checked before opening, because opening for writing would already truncate an existing file.
    if (samples.channels < 1 || samples.frequency <= 0) {
        throw Error("Sound file '" + path + "': " + std::to_string(samples.channels) +
                    " channels at " + std::to_string(samples.frequency) + " Hz cannot be written");
    }
    SF_INFO info{};
    info.channels = samples.channels;
    info.samplerate = samples.frequency;
    info.format = SF_FORMAT_WAV | (floatSamples ? SF_FORMAT_FLOAT : SF_FORMAT_PCM_16);
    FilePtr file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) {
        throw Error("Sound file '" + path + "' cannot be written: " + sf_strerror(nullptr));
    }
    // Without this, floats beyond ±1 wrap around in 16-bit files instead of clipping.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_count_t frames = static_cast<sf_count_t>(samples.frames());
    if (sf_writef_float(file.get(), samples.data.data(), frames) != frames) {
        throw Error("Sound file '" + path + "' was not fully written: " + sf_strerror(file.get()));
    }
}

}  // namespace engine::SoundFile
