/*
 * Plays one tone through different mixer groups and compares how loud the result is. Levels
 * multiply from a group up through its parents to the master, and a mute on any of them silences
 * what lies below. The last test needs no sound: it loads broken group lists and checks that the
 * error names the source, the entry and the field.
 */
#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "engine/core/Error.h"

namespace {

using namespace engine;
using audiotest::AudioTest;
using audiotest::Loudness;
using audiotest::Sine;

class AudioMixerTest : public AudioTest {
protected:
    AudioMixerTest() {
        // Speech sits under Effects at half volume, and Music starts out muted; the expected
        // ratios below rest on these values.
        audio.mixer().Load(nlohmann::json::parse(R"([
            {"name": "Effects"},
            {"name": "Speech", "parent": "Effects", "volume": 0.5},
            {"name": "Music", "mute": true}
        ])"),
                           "test");
    }
    AudioClip* tone = WavClip("tone.wav", Sine(440, 2.0f));

    // Measures a group with a new source, whose settings hold from its first frame, so no sync is
    // needed. It is stopped afterwards, or the next measurement would hear both. An empty name
    // means straight to the master.
    double LoudnessThrough(const std::string& group) {
        AudioSource* source = Source(tone);
        source->outputAudioMixerGroup = group;
        source->Play();
        double level = Loudness(Seconds(0.1));
        source->Stop();
        return level;
    }
};

TEST_F(AudioMixerTest, GroupsScaleAndMuteTheirSourcesAndTheirChildren) {
    double master = LoudnessThrough("");
    // The master level is the divisor below, so a silent mix has to end the test here.
    ASSERT_GT(master, 0.1);
    EXPECT_NEAR(LoudnessThrough("Effects") / master, 1.0, 0.01);
    EXPECT_NEAR(LoudnessThrough("Speech") / master, 0.5, 0.01);
    EXPECT_LT(LoudnessThrough("Music"), 1e-6);

    audio.mixer().Find("Effects")->volume = 0.5f;
    // 0.5 of Speech times 0.5 of Effects gives 0.25.
    EXPECT_NEAR(LoudnessThrough("Speech") / master, 0.25, 0.01);
    audio.mixer().Find("Effects")->mute = true;
    // Speech is not muted itself; the mute of its parent is enough.
    EXPECT_LT(LoudnessThrough("Speech"), 1e-6);
    audio.mixer().master().mute = true;
    EXPECT_LT(LoudnessThrough(""), 1e-6);
}

TEST_F(AudioMixerTest, MutingAPlayingGroupSilencesItAtTheNextSync) {
    AudioSource* source = Source(tone);
    source->outputAudioMixerGroup = "Effects";
    source->Play();
    ASSERT_GT(Loudness(Seconds(0.1)), 0.1);
    audio.mixer().Find("Effects")->mute = true;
    // A voice that is already playing takes over a group's change at a sync, so the level is
    // measured after it.
    SyncAndSettle();
    EXPECT_LT(Loudness(Seconds(0.1)), 1e-6);
    EXPECT_TRUE(source->isPlaying());  // muted, not stopped
    audio.mixer().Find("Effects")->mute = false;
    SyncAndSettle();
    EXPECT_GT(Loudness(Seconds(0.1)), 0.1);
}

TEST_F(AudioMixerTest, AnUnknownGroupWarnsOnceAndPlaysThroughMaster) {
    double master = LoudnessThrough("");
    EXPECT_NEAR(LoudnessThrough("Nope") / master, 1.0, 0.01);
    // Just the unknown name warns; the empty name used for the master level does not.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no mixer group 'Nope'"));
}

TEST(AudioMixerData, BrokenGroupListsNameTheEntryAndTheField) {
    // Each entry pairs a broken list with a fragment its error must contain. Entries are numbered
    // from 0, so "[1]" is the second.
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"name": "A"})", "must be a list"},
        {R"([{"volume": 1}])", "[0]: 'name' must be a string"},
        {R"([{"name": "A", "parent": "B"}])", "names the parent 'B'"},
        {R"([{"name": "A"}, {"name": "A"}])",
         "[1]: Audio mixer: there is already a group named 'A'"},
        {R"([{"name": "A", "volume": -1}])", "'volume' must be a number of 0 or more"},
        {R"([{"name": "A", "mute": "yes"}])", "'mute' must be true or false"},
        {R"([{"name": "A", "gain": 1}])", "unknown field 'gain'"},
    };
    for (const Case& c : cases) {
        // A new mixer for each case, or a group 'A' left by one case could make the next fail as a
        // duplicate.
        AudioMixer mixer;
        try {
            // The second argument is a label for the messages; the JSON comes from the string.
            mixer.Load(nlohmann::json::parse(c.json), "project.json");
            ADD_FAILURE() << c.json << " loaded";
        } catch (const Error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("project.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

}  // namespace
