#include "tools/bake/WavFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "tools/bake/SoundRecipe.h"

namespace bake {

void WriteWav(const std::vector<float>& samples, bool loop, const std::filesystem::path& file) {
    const auto temporary = std::filesystem::path(file.string() + ".tmp");
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(temporary.string().c_str(), SFM_WRITE, &info);
    if (!out)
        throw std::runtime_error(file.string() + ": could not be written (" + sf_strerror(nullptr) +
                                 ")");
    if (loop) {
        SF_INSTRUMENT instrument;
        std::memset(&instrument, 0, sizeof instrument);
        instrument.basenote = 60;
        instrument.velocity_hi = 127;
        instrument.key_hi = 127;
        instrument.loop_count = 1;
        instrument.loops[0].mode = SF_LOOP_FORWARD;
        instrument.loops[0].start = 0;
        instrument.loops[0].end = static_cast<unsigned int>(samples.size());
        sf_command(out, SFC_SET_INSTRUMENT, &instrument, sizeof instrument);
    }
    // Our own rounding rather than libsndfile's float conversion: the bytes stay the same
    // whatever the library's version does.
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    }
    const sf_count_t written = sf_write_short(out, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    const int closed = sf_close(out);
    std::error_code ec;
    if (written != static_cast<sf_count_t>(pcm.size()) || closed != 0) {
        std::filesystem::remove(temporary, ec);
        throw std::runtime_error(file.string() + ": could not be written");
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        throw std::runtime_error(file.string() + ": could not be written (" + ec.message() + ")");
    }
}

}  // namespace bake
