/*
 * Decodes PNG and WAV files with stb_image and libsndfile so that tests can compare pixels and
 * samples; a file that cannot be opened gives an empty result, not a test failure.
 */
#include "BakeTestFolder.h"

#include <sndfile.h>
#include <stb_image.h>

namespace bake::testing {

Image ReadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for four channels whatever the file holds, so the copy below takes w * h * 4
    // bytes.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    if (!data) return {};
    Image image(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, image.rgba.begin());
    stbi_image_free(data);
    return image;
}

std::vector<float> ReadWav(const std::filesystem::path& file, int* rate, int* channels,
                           int* format) {
    SF_INFO info{};
    SNDFILE* in = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!in) return {};
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_read_float(in, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(in);
    if (rate) *rate = info.samplerate;
    if (channels) *channels = info.channels;
    if (format) *format = info.format;
    return samples;
}

}  // namespace bake::testing
