// Writes synthesised samples as the game's clips: mono, 44.1 kHz, 16-bit PCM WAV. A loop also
// carries its loop points, for tools that read them.
#pragma once
#include <filesystem>
#include <vector>

namespace bake {

// Throws std::runtime_error naming the file when it cannot be written.
void WriteWav(const std::vector<float>& samples, bool loop, const std::filesystem::path& file);

}  // namespace bake
