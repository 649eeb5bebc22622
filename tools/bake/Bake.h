// The bake as a whole: every atlas page under <content>/drawings, every figure under
// <content>/figures, every puppet under <content>/puppets and every sound under <content>/sounds turned into <out>/atlases,
// <out>/assets/animations and <out>/sounds, and the spoken lines of the string table
// recorded into <out>/sounds/speech-<language>, skipping what is up to date.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

struct BakeOptions {
    std::filesystem::path content;
    std::filesystem::path out;
    bool atlases = true;
    bool sounds = true;
    bool force = false;       // rebake even what is up to date
    std::string fingerprint;  // the tool's identity, part of every output's hash
    bool figures = true;
    bool speech = true;
    bool puppets = true;
    // The string table whose lines are recorded (data/text/strings.csv); none: no speech.
    std::filesystem::path strings;
};

struct BakeReport {
    std::vector<std::string> baked;     // "atlases/demo (21 sprites on 1 page)", "sounds/grab.wav"
    std::vector<std::string> upToDate;  // "atlases/demo", "sounds/grab.wav"
    std::vector<std::string> removed;   // outputs of sources that are gone
    std::vector<std::string> warnings;
    std::vector<std::string> errors;  // one per source that could not be baked
};

// Bakes what is asked; a bad source is reported and skipped, the others are still baked.
// Throws std::invalid_argument when the content folder does not exist.
BakeReport Bake(const BakeOptions& options);

}  // namespace bake
