// Reading and writing sound files through libsndfile: WAV, OGG Vorbis and FLAC in, WAV out.
// Clips come through here; tests and tools write the files they need.
#pragma once
#include <string>
#include "engine/audio/AudioSamples.h"

namespace engine::SoundFile {

// Decodes the whole file. Only mono and stereo are accepted: the mixer places one point per
// channel pair. Throws engine::Error naming the file and what is wrong.
AudioSamples Read(const std::string& path);

// Writes 16-bit PCM WAV (or 32-bit float when `floatSamples`). Throws engine::Error.
void WriteWav(const std::string& path, const AudioSamples& samples, bool floatSamples = false);

}  // namespace engine::SoundFile
