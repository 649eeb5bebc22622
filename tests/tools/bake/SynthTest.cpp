// Synthesised clips: one-shots open and close at silence, loops flow from their last sample
// into their first without a click or a dip, and the same recipe always gives the same samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <sndfile.h>

#include "BakeTestFolder.h"
#include "tools/bake/SoundRecipe.h"
#include "tools/bake/Synth.h"
#include "tools/bake/WavFile.h"

namespace bake {
namespace {

// The file name passed on is only a label, as the text comes from memory and no such file is read.
SoundRecipe Parse(const std::string& text, const std::string& name = "test") {
    return ParseSoundRecipe(nlohmann::json::parse(text), "test.json", name);
}

// The largest step between neighbouring samples inside the clip, and the step across the seam.
struct Steps {
    // Serves as the yardstick for the seam: a step there is heard as a click only if it stands out
    // from the steps the sound makes anyway.
    double inside = 0;
    double seam = 0;
};
// Needs at least one sample, because front() and back() are read without a check.
Steps MeasureSteps(const std::vector<float>& s) {
    Steps steps;
    for (size_t i = 1; i < s.size(); ++i)
        steps.inside = std::max(steps.inside, double(std::abs(s[i] - s[i - 1])));
    // When a loop repeats, the first sample follows the last, so this difference is one more step
    // between neighbours.
    steps.seam = std::abs(s.front() - s.back());
    return steps;
}

// Covers the samples from "from" up to but not including "to". The range must not be empty, or the
// division is by zero.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

struct LoopCase {
    const char* name;
    const char* recipe;
};

TEST(Synth, ALoopFlowsFromItsEndIntoItsStart) {
    // The last case has a note from 0.7 to 0.95 seconds with a release of 0.6, so its tail runs
    // past the end of the one-second loop and has to go on at the start.
    const LoopCase cases[] = {
        // 441.3 cycles do not fit one second: the tone must be fitted to the loop.
        {"tone",
         R"({"duration": 1, "loop": true, "layers": [{"wave": "sine", "frequency": 441.3, "volume": 0.5}]})"},
        {"low rumble",
         R"({"duration": 1, "loop": true, "peak": 0.5,
             "layers": [{"wave": "noise", "filter": {"type": "lowpass", "cutoff": 120}}]})"},
        {"wandering wind",
         R"({"duration": 2, "loop": true, "peak": 0.5,
             "layers": [{"wave": "noise", "filter": {"type": "bandpass", "cutoff": 300, "q": 2,
                         "lfo": {"rate": 0.7, "depth": 1, "shape": "random"}},
                         "tremolo": {"rate": 1.3, "depth": 0.8, "shape": "random"}}]})"},
        {"note ringing over the seam",
         R"({"duration": 1, "loop": true,
             "layers": [{"wave": "sine", "volume": 0.5, "envelope": {"attack": 0.01, "release": 0.6},
                         "notes": [{"at": 0.7, "length": 0.25, "pitch": "A3"}]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = Synthesize(Parse(c.recipe));
        const Steps steps = MeasureSteps(samples);
        // A silent clip would meet the seam check with zero against zero, so it is ruled out
        // first.
        ASSERT_GT(steps.inside, 0);
        EXPECT_LE(steps.seam, steps.inside * 1.05)
            << "seam step " << steps.seam << " vs " << steps.inside;
    }
}

TEST(Synth, ALoopKeepsItsLoudnessAcrossTheSeam) {
    // Tone fitted to the loop, and noise crossfaded with constant power: no dip near the start.
    const LoopCase cases[] = {
        {"tone", R"({"duration": 1, "loop": true, "crossfade": 0.4,
                     "layers": [{"wave": "triangle", "frequency": 203.7, "volume": 0.5}]})"},
        {"noise", R"({"duration": 2, "loop": true, "crossfade": 0.8, "peak": 0.9, "seed": 4,
                      "layers": [{"wave": "noise", "filter": {"type": "lowpass", "cutoff": 6000}}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundRecipe recipe = Parse(c.recipe);
        const auto s = Synthesize(recipe);
        // For a crossfade of 0.4 seconds this is about 17640 samples at the start of the clip.
        const size_t fade = static_cast<size_t>(recipe.crossfade * kSampleRate);
        // Only the middle half of the fade is measured, where a wrong curve shows most. Two
        // unrelated noises faded linearly would have about 0.74 of the normal level there, far
        // outside the tolerance of 0.06.
        const double middle = Rms(s, fade / 4, fade * 3 / 4), rest = Rms(s, fade, s.size());
        EXPECT_NEAR(middle / rest, 1.0, 0.06) << "crossfade " << middle << " vs " << rest;
    }
}

TEST(Synth, AOneShotStartsAndEndsInSilence) {
    // Noise and a square wave start at full swing; an unfinished release is cut by the end.
    const auto s = Synthesize(Parse(R"({"duration": 0.1, "peak": 0.8, "layers": [
        {"wave": "noise"}, {"wave": "square", "frequency": 300, "volume": 0.5}]})"));
    // 0.1 seconds at 44100 samples a second.
    ASSERT_EQ(s.size(), 4410u);
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
    // The third sample must still be quiet, so the opening has to be a ramp; setting just the
    // first sample to zero would leave a click.
    EXPECT_LT(std::abs(s[2]), 0.1);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    // The recipe's peak is the level the loudest sample of the finished mix must reach, after the
    // ends have been faded.
    EXPECT_NEAR(peak, 0.8f, 1e-5);
}

TEST(Synth, OurSoundsCloseTheirEndsAndLoops) {
    // Runs over the sound recipes in the content folder itself, so a new recipe there is tested
    // without any change here.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(LE_CONTENT_DIR) / "sounds")) {
        SCOPED_TRACE(entry.path().filename().string());
        const SoundRecipe recipe = LoadSoundRecipe(entry.path());
        const auto s = Synthesize(recipe);
        // Rounded, not cut off, because a duration times the rate can land just below a whole
        // number and would then lose a sample.
        ASSERT_EQ(s.size(), static_cast<size_t>(std::lround(recipe.duration * kSampleRate)));
        if (recipe.loop) {
            const Steps steps = MeasureSteps(s);
            EXPECT_LE(steps.seam, steps.inside);
        } else {
            EXPECT_EQ(s.front(), 0.0f);
            EXPECT_EQ(s.back(), 0.0f);
        }
    }
}

TEST(Synth, TheSameRecipeGivesTheSameSamplesAndTheSeedChangesThem) {
    const char* recipe = R"({"duration": 0.2, "peak": 0.5, "seed": 7, "layers": [
        {"wave": "noise", "filter": {"type": "bandpass", "cutoff": 900, "lfo": {"rate": 3, "depth": 1, "shape": "random"}}},
        {"wave": "saw", "frequency": 220, "sweep": {"to": 110, "time": 0.1}, "volume": 0.3}]})";
    const auto first = Synthesize(Parse(recipe));
    EXPECT_EQ(Synthesize(Parse(recipe)), first);
    std::string reseeded = recipe;
    // The 9 is the length of the text being replaced, and the spacing must match the recipe above
    // exactly: if find fails, replace throws.
    reseeded.replace(reseeded.find("\"seed\": 7"), 9, "\"seed\": 8");
    EXPECT_NE(Synthesize(Parse(reseeded)), first);
}

TEST(Synth, NoteNamesGiveEqualTemperedFrequencies) {
    // Each semitone is a factor of 2^(1/12) from A4 at 440 Hz. C4 lies nine semitones lower: 440 *
    // 2^(-9/12) = 261.626. "B-1" shows that the minus belongs to the octave.
    const std::pair<const char*, double> cases[] = {{"A4", 440.0},    {"A3", 220.0},
                                                    {"C4", 261.626},  {"C#5", 554.365},
                                                    {"Eb3", 155.563}, {"B-1", 15.434}};
    for (const auto& [name, hz] : cases) {
        ASSERT_TRUE(NoteFrequency(name)) << name;
        EXPECT_NEAR(*NoteFrequency(name), hz, 0.01) << name;
    }
    // A name needs a capital from A to G and a single-digit octave, with nothing after it;
    // anything else gives no value instead of a guess.
    for (const char* bad : {"H4", "A", "a4", "A#", "A10", "C4x", ""})
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

TEST(Synth, WavFilesAreMono16BitAt44100) {
    const auto dir = std::filesystem::path(LE_BAKE_TEST_OUTPUT_DIR) / "Synth.Wav";
    std::filesystem::create_directories(dir);
    const auto samples = Synthesize(Parse(R"({"duration": 0.3, "loop": true, "layers": [
        {"wave": "sine", "frequency": 300, "volume": 0.9}]})"));
    WriteWav(samples, true, dir / "tone.wav");
    int rate = 0, channels = 0, format = 0;
    const auto read = testing::ReadWav(dir / "tone.wav", &rate, &channels, &format);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(read.size(), samples.size());
    // The tolerance is two steps of 16-bit audio, which leaves room for rounding. A 300 Hz tone
    // repeats every 147 samples; 97 shares no factor with that, so the sampled points fall on
    // different parts of the wave.
    for (size_t i = 0; i < read.size(); i += 97) EXPECT_NEAR(read[i], samples[i], 2.0 / 32768) << i;
}

}  // namespace
}  // namespace bake
