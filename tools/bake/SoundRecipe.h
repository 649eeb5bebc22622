// A sound source: layers of oscillators and noise with envelopes, pitch and filter sweeps and
// slow modulation, played once or as a seamless loop. The synthesiser turns it into samples.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bake {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class LfoShape { Sine, Random };
enum class FilterType { Lowpass, Highpass, Bandpass };

// A slow modulation: a sine, or a smooth random wander (wind gusts, a hum that breathes).
struct Lfo {
    double rate = 1;   // cycles (or wander steps) per second
    double depth = 0;  // vibrato: semitones; tremolo: share of the volume; filter: octaves
    LfoShape shape = LfoShape::Sine;
};

// An exponential glide from the starting value to `to` over `time` seconds, then held.
struct Sweep {
    double to = 0;
    double time = 0;
};

struct Envelope {
    double attack = 0.005;
    double decay = 0;
    double sustain = 1;
    double release = 0.05;
};

struct Filter {
    FilterType type = FilterType::Lowpass;
    double cutoff = 1000;
    double q = 0.707;
    std::optional<Sweep> sweep;
    std::optional<Lfo> lfo;
};

struct Note {
    std::string field;
    double at = 0;
    double length = 0.1;
    double frequency = 0;
    double volume = 1;
};

struct Layer {
    std::string field;
    Wave wave = Wave::Sine;
    double frequency = 0;
    double pulseWidth = 0.5;
    std::optional<Sweep> sweep;
    std::optional<Lfo> vibrato;
    std::optional<Lfo> tremolo;
    double volume = 1;
    double start = 0;
    std::optional<double> length;
    std::optional<Envelope> envelope;
    std::optional<Filter> filter;
    std::vector<Note> notes;  // when not empty, the layer plays these instead of one tone
};

struct SoundRecipe {
    std::string file;
    std::string name;
    double duration = 1;
    bool loop = false;
    double crossfade = 0;  // loops: seconds of the seam crossfade of running layers
    uint32_t seed = 0;
    std::optional<double> peak;
    std::vector<Layer> layers;
};

constexpr int kSampleRate = 44100;

// Throws SourceError naming the file and the field of the first fault.
SoundRecipe ParseSoundRecipe(const nlohmann::json& source, const std::string& file,
                             const std::string& name);
SoundRecipe LoadSoundRecipe(const std::filesystem::path& file);

// "A4" = 440 Hz, "C#5", "Eb3"; nothing when the text is no note name.
std::optional<double> NoteFrequency(const std::string& name);

}  // namespace bake
