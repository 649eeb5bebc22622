// Decoded sound in memory: interleaved float frames, what a clip holds and a device plays.
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

struct AudioSamples {
    // Frame after frame, each frame `channels` values in -1..1 (left first for stereo).
    std::vector<float> data;
    int channels = 1;
    int frequency = 44100;

    // Sample frames per channel.
    std::size_t frames() const { return channels > 0 ? data.size() / channels : 0; }
    // Seconds at the clip's own frequency.
    double length() const { return frequency > 0 ? double(frames()) / frequency : 0.0; }
};

}  // namespace engine
