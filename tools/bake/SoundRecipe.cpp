/*
 * Turns a sound's JSON into a checked SoundRecipe, failing at the first fault. ParseSoundRecipe
 * reads the duration and the loop flag first, because the crossfade and each layer are checked
 * against them. ReadLayer then sorts a layer into one of two kinds, a single running tone or
 * noise, or a list of notes, and refuses fields that belong to the other kind. The small readers
 * below it each handle one nested object, and NoteFrequency turns note names into Hz.
 */
#include "tools/bake/SoundRecipe.h"

#include <algorithm>
#include <cmath>

#include "tools/bake/Random.h"
#include "tools/bake/SourceField.h"

namespace bake {

namespace {

constexpr double kMaxDuration = 60;
constexpr double kMinFrequency = 1;
// In Hz, and below half of kSampleRate (22050), the highest frequency the samples can hold.
constexpr double kMaxFrequency = 20000;

Wave ReadWave(const SourceField& field) {
    const std::string wave = field.String();
    if (wave == "sine") return Wave::Sine;
    if (wave == "triangle") return Wave::Triangle;
    if (wave == "square") return Wave::Square;
    if (wave == "saw") return Wave::Saw;
    if (wave == "noise") return Wave::Noise;
    field.Fail("expected one of sine, triangle, square, saw, noise, got \"" + wave + "\"");
}

// The caller sets maxDepth because the unit differs: up to 12 semitones for vibrato, a share of 1
// for tremolo, 6 octaves for a filter.
Lfo ReadLfo(const SourceField& field, double maxDepth) {
    field.AllowOnly({"rate", "depth", "shape"});
    Lfo lfo;
    lfo.rate = field.At("rate").Number(0.01, 100);
    lfo.depth = field.At("depth").Number(0, maxDepth);
    if (const auto shape = field.Find("shape")) {
        const std::string s = shape->String();
        if (s == "sine")
            lfo.shape = LfoShape::Sine;
        else if (s == "random")
            lfo.shape = LfoShape::Random;
        else
            shape->Fail("expected sine or random, got \"" + s + "\"");
    }
    return lfo;
}

Sweep ReadSweep(const SourceField& field) {
    field.AllowOnly({"to", "time"});
    // Both fields are required and above 0: an exponential glide can't arrive at 0 Hz.
    return {field.At("to").Number(kMinFrequency, kMaxFrequency),
            field.At("time").Number(0.0005, kMaxDuration)};
}

Envelope ReadEnvelope(const SourceField& field) {
    field.AllowOnly({"attack", "decay", "sustain", "release"});
    Envelope e;
    // Absent fields keep the Envelope defaults, so an empty object still yields an envelope,
    // unlike a layer without the key.
    e.attack = field.Number("attack", e.attack, 0, kMaxDuration);
    e.decay = field.Number("decay", e.decay, 0, kMaxDuration);
    e.sustain = field.Number("sustain", e.sustain, 0, 1);
    e.release = field.Number("release", e.release, 0, kMaxDuration);
    return e;
}

Filter ReadFilter(const SourceField& field) {
    field.AllowOnly({"type", "cutoff", "q", "sweep", "lfo"});
    Filter f;
    const auto typeField = field.At("type");
    const std::string type = typeField.String();
    if (type == "lowpass")
        f.type = FilterType::Lowpass;
    else if (type == "highpass")
        f.type = FilterType::Highpass;
    else if (type == "bandpass")
        f.type = FilterType::Bandpass;
    else
        typeField.Fail("expected lowpass, highpass or bandpass, got \"" + type + "\"");
    f.cutoff = field.At("cutoff").Number(10, kMaxFrequency);
    f.q = field.Number("q", f.q, 0.1, 30);
    if (const auto sweep = field.Find("sweep")) f.sweep = ReadSweep(*sweep);
    if (const auto lfo = field.Find("lfo")) f.lfo = ReadLfo(*lfo, 6);
    return f;
}

double ReadPitch(const SourceField& field) {
    if (field.Value().is_number()) return field.Number(kMinFrequency, kMaxFrequency);
    const std::string text = field.String();
    if (const auto f = NoteFrequency(text)) return *f;
    field.Fail(
        "expected a note name such as \"A4\", \"C#5\", \"Eb3\" or a frequency in Hz, got \"" +
        text + "\"");
}

// Needs recipe.duration and recipe.loop already filled in.
Layer ReadLayer(const SourceField& field, const SoundRecipe& recipe) {
    field.AllowOnly({"wave", "frequency", "pulseWidth", "sweep", "vibrato", "tremolo", "volume",
                     "start", "length", "envelope", "filter", "notes"});
    Layer layer;
    layer.field = field.Path();
    layer.wave = ReadWave(field.At("wave"));
    const bool tonal = layer.wave != Wave::Noise;
    const bool hasNotes = field.Has("notes");
    layer.volume = field.Number("volume", 1, 0, 4);
    layer.pulseWidth = field.Number("pulseWidth", 0.5, 0.05, 0.95);
    if (const auto v = field.Find("vibrato")) layer.vibrato = ReadLfo(*v, 12);
    if (const auto t = field.Find("tremolo")) layer.tremolo = ReadLfo(*t, 1);
    if (const auto e = field.Find("envelope")) layer.envelope = ReadEnvelope(*e);
    if (const auto f = field.Find("filter")) layer.filter = ReadFilter(*f);

    if (field.Has("frequency")) {
        if (!tonal) field.At("frequency").Fail("noise has no frequency (shape it with \"filter\")");
        if (hasNotes)
            field.At("frequency").Fail("a layer with \"notes\" takes each note's \"pitch\"");
        layer.frequency = ReadPitch(field.At("frequency"));
    } else if (tonal && !hasNotes) {
        // There is no field to call Fail on, so the error is built by hand with the path the
        // missing key would have.
        throw SourceError(field.File(), field.Path() + ".frequency",
                          "is required for a tone without \"notes\"");
    }
    if (const auto sweep = field.Find("sweep")) {
        if (!tonal || hasNotes) sweep->Fail("only a single tone (not noise, not notes) can sweep");
        layer.sweep = ReadSweep(*sweep);
    }

    layer.start = field.Number("start", 0, 0, recipe.duration);
    if (const auto length = field.Find("length"))
        layer.length = length->Number(0.0005, kMaxDuration);

    if (hasNotes) {
        const auto notes = field.At("notes");
        if (notes.Size() == 0) notes.Fail("is empty");
        for (size_t i = 0; i < notes.Size(); ++i) {
            const auto n = notes[i];
            n.AllowOnly({"at", "length", "pitch", "volume"});
            Note note;
            note.field = n.Path();
            note.at = n.At("at").Number(0, kMaxDuration);
            note.length = n.At("length").Number(0.0005, kMaxDuration);
            note.volume = n.Number("volume", 1, 0, 4);
            if (tonal) {
                note.frequency = ReadPitch(n.At("pitch"));
            } else if (n.Has("pitch")) {
                n.At("pitch").Fail("noise has no pitch");
            }
            // In a loop of 4 s, a layer starting at 1 takes a note at 2.9 but not one at 3. Only
            // the note's start is tested, so its length may run past the end of the loop.
            if (recipe.loop && layer.start + note.at >= recipe.duration) {
                n.At("at").Fail("starts after the end of the loop (" +
                                std::to_string(recipe.duration) + " s)");
            }
            layer.notes.push_back(note);
        }
        if (field.Has("length"))
            field.At("length").Fail("a layer with \"notes\" takes each note's \"length\"");
    } else if (recipe.loop) {
        // A layer that runs through a loop has no beginning or end to shape.
        for (const char* key : {"start", "length", "envelope", "sweep"}) {
            // Tests that the key is there, not its value, so even "start": 0 is refused.
            if (field.Has(key)) {
                field.At(key).Fail(
                    "a running layer of a loop has no start or end; play "
                    "\"notes\" to shape sounds within the loop");
            }
        }
        // A sweep happens once and then holds, which would jump at the seam; the filter's lfo
        // stays allowed.
        if (layer.filter && layer.filter->sweep) {
            field.At("filter").At("sweep").Fail("a running layer of a loop cannot sweep");
        }
    }
    return layer;
}

}  // namespace

std::optional<double> NoteFrequency(const std::string& name) {
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return std::nullopt;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    size_t i = 1;
    // Sharps and flats may step outside the octave: "Cb4" gets semitone -1 and comes out as the
    // same pitch as "B3".
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, so "A10" is no note. The length test comes first and also
    // stops "C-" before a digit is read past its end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    // Counts semitones so that A4 is 69: 12 * 5 + 9. "C#5" gives 12 * 6 + 1 = 73, four steps
    // above, so 440 * 2^(4/12), about 554.4 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

SoundRecipe ParseSoundRecipe(const nlohmann::json& source, const std::string& file,
                             const std::string& name) {
    const SourceField root(source, file);
    root.AllowOnly({"duration", "loop", "crossfade", "seed", "peak", "layers"});
    SoundRecipe recipe;
    recipe.file = file;
    recipe.name = name;
    recipe.duration = root.At("duration").Number(0.01, kMaxDuration);
    recipe.loop = root.Bool("loop", false);
    if (root.Has("crossfade")) {
        if (!recipe.loop) root.At("crossfade").Fail("only a loop has a seam to crossfade");
        // At most half the loop, so the faded stretch never exceeds what is left of it.
        recipe.crossfade = root.At("crossfade").Number(0, recipe.duration / 2);
    } else if (recipe.loop) {
        // Loops of 2 s or more get 0.5 s, shorter ones a quarter of their length: 0.25 s for a
        // loop of 1 s. A sound played once keeps 0.
        recipe.crossfade = std::min(0.5, recipe.duration / 4);
    }
    // Without a written seed the name decides, so renaming a sound changes its seed.
    recipe.seed = root.Has("seed") ? static_cast<uint32_t>(root.At("seed").Integer(0, 1 << 30))
                                   : SeedFromName(name);
    // Left unset when absent, so the synthesiser can tell a missing peak from a chosen one.
    if (root.Has("peak")) recipe.peak = root.At("peak").Number(0.001, 1);
    const auto layers = root.At("layers");
    if (layers.Size() == 0) layers.Fail("is empty: a sound needs at least one layer");
    // Comes last, as ReadLayer reads the duration and loop flag from the half-filled recipe.
    for (size_t i = 0; i < layers.Size(); ++i)
        recipe.layers.push_back(ReadLayer(layers[i], recipe));
    return recipe;
}

SoundRecipe LoadSoundRecipe(const std::filesystem::path& file) {
    const auto source = SourceField::ParseFile(file);
    // The file's stem becomes the name, and with it the source of the default seed: "rain.json" is
    // seeded from "rain".
    return ParseSoundRecipe(source, file.string(), file.stem().string());
}

}  // namespace bake
