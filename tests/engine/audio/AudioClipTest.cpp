/*
 * Encodes sound files with libsndfile and loads them back through AudioClip, comparing format,
 * length and samples. The files go into a temporary folder that is then made the data root, so
 * clips are loaded by relative path. Further tests feed in broken files and read clip references
 * as data fields, where a bad path has to become a reported error.
 */
#include <sndfile.h>

#include "AudioTestSupport.h"
#include "engine/core/Error.h"
#include "engine/data/LoadContext.h"

namespace {

using namespace engine;
using audiotest::AudioTest;
using audiotest::Sine;

// Writes `samples` in any libsndfile format, to test reading what the encoders make.
void WriteFile(const std::string& path, const AudioSamples& samples, int format) {
    // For writing, libsndfile needs the channels, rate and format filled in before sf_open, as it
    // picks the encoder from them.
    SF_INFO info{};
    info.channels = samples.channels;
    info.samplerate = samples.frequency;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed assertion leaves this helper but not the calling test. With no handle to ask,
    // sf_strerror(nullptr) gives the error of the failed open.
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    // Counts frames, not floats: a stereo frame is two floats.
    sf_writef_float(f, samples.data.data(), sf_count_t(samples.frames()));
    sf_close(f);
}

// One encoding to try. The extension of the file also becomes the name of the test case.
struct FormatCase {
    const char* file;
    int format;
    int channels;
    int frequency;
};

class AudioClipFormats : public AudioTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(AudioClipFormats, DecodesLengthRateChannelsAndSamples) {
    const FormatCase& c = GetParam();
    AudioSamples written = Sine(440, 0.5f, 0.5f, c.channels, c.frequency);
    WriteFile((temp.path() / c.file).string(), written, c.format);
    DataPaths::SetRoots({temp.path()});

    AudioClip* clip = AudioClip::Load(c.file);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.frequency);
    // The clip counts frames whatever its channels: half a second at 22050 Hz is 11025, although
    // the stereo data holds 22050 floats.
    EXPECT_EQ(clip->samples(), int(written.frames()));
    EXPECT_NEAR(clip->length(), 0.5f, 1e-3f);
    // The samples themselves survive (lossy Vorbis only roughly).
    const auto& got = clip->data()->data;
    // Keeps the largest difference of any single sample, so one bad spot cannot be averaged away.
    double error = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        error = std::max(error, double(std::abs(got[i] - written.data[i])));
    // A 16-bit step is about 0.00003, well below 0.001. SF_FORMAT_PCM_16 shares no bit with
    // SF_FORMAT_VORBIS, so the looser limit applies to the ogg case alone.
    EXPECT_LT(error, c.format & SF_FORMAT_VORBIS ? 0.1 : 1e-3);
    // Once per run: the same path gives the same clip.
    EXPECT_EQ(AudioClip::Load(c.file), clip);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClipFormats,
    ::testing::Values(FormatCase{"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100},
                      FormatCase{"stereo.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 22050},
                      FormatCase{"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 48000}),
    [](const auto& info) {
        // Test names may not contain a dot, so "stereo.flac" becomes "flac". Two cases with the
        // same extension would clash.
        std::string name = info.param.file;
        return name.substr(name.find('.') + 1);
    });

// Broken clips fail loudly, naming the file and what is wrong with it.
TEST_F(AudioTest, BadClipFilesNameTheFileAndTheFault) {
    temp.Write("garbage.wav", "this is not a sound file");
    // Four channels make a valid WAV file, so the refusal has to come from the clip, not from the
    // decoder.
    AudioSamples quad = Sine(440, 0.1f, 0.5f, 4);
    WriteFile((temp.path() / "quad.wav").string(), quad, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    DataPaths::SetRoots({temp.path()});

    struct Case {
        const char* path;
        const char* says;
    } cases[] = {{"missing.wav", "missing.wav"},
                 {"garbage.wav", "cannot be read"},
                 {"quad.wav", "4 channels; expected mono or stereo"}};
    for (const Case& c : cases) {
        try {
            AudioClip::Load(c.path);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.path << " loaded";
        } catch (const Error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

// Data names clips by path; a wrong path is an error of that field, not a silent null.
TEST_F(AudioTest, ClipFieldsReadPathsAndReportBadOnes) {
    WavClip("beep.wav", Sine(440, 0.1f));
    AssetRef<AudioClip> ref;
    LoadContext ok("scene.json");
    FieldTraits<AssetRef<AudioClip>>::Read(ref, Json("beep.wav"), ok);
    EXPECT_FALSE(ok.failed());
    ASSERT_TRUE(ref);
    // 0.1 s at 48000 frames per second.
    EXPECT_EQ(ref->samples(), 4800);
    EXPECT_EQ(FieldTraits<AssetRef<AudioClip>>::Write(ref), Json("beep.wav"));

    LoadContext bad("scene.json");
    // The reference still holds beep.wav here; the failed read must empty it instead of leaving
    // the old clip in place.
    FieldTraits<AssetRef<AudioClip>>::Read(ref, Json("nope.ogg"), bad);
    EXPECT_FALSE(ref);
    ASSERT_TRUE(bad.failed());
    EXPECT_NE(bad.errors()[0].find("nope.ogg"), std::string::npos) << bad.errors()[0];
    EXPECT_NE(bad.errors()[0].find("scene.json"), std::string::npos) << bad.errors()[0];
}

}  // namespace
