// Recorded speech: the voice and folder chosen per language, the recording found by its
// text made safe as a file name, the wait until it has played, its pitch following the time
// scale, and a missing recording costing one frame and a warning.
#include <gmock/gmock.h>
#include <cmath>
#include <string>
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSamples.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundFile.h"
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "game/audio/ControlledAudioSource.h"
#include "game/localisation/Localization.h"
#include "game/localisation/TextToSpeech.h"
#include "support/EngineTest.h"

namespace T = game::TextToSpeech;

namespace {

// Speaks one line in a routine of its own and notes when the line has finished.
class Speaker : public engine::Component {
    ENGINE_CLASS(Speaker, engine::Component)
public:
    // Set last in Run, so once it is true framesTaken already holds its final value.
    bool done = false;
    // Stays at -1 until the line has finished, so an unfinished line cannot be mistaken for one
    // that took 0 frames.
    int framesTaken = -1;
    void Speak(std::string text, bool female, std::string language) {
        StartRoutine(Run(std::move(text), female, std::move(language)));
    }

private:
    // The strings are taken by value because the routine outlives the call to Speak; references to
    // the caller's strings could dangle once it is suspended.
    engine::Routine Run(std::string text, bool female, std::string language) {
        // Read before the wait, so the difference counts only the frames that Say held the routine
        // up.
        int start = engine::Time::frameCount();
        co_await T::Say(std::move(text), female, std::move(language), gameObject());
        framesTaken = engine::Time::frameCount() - start;
        done = true;
    }
};

// Gives each test default localisation and a data root holding only what the constructor writes: a
// string table, a language list and one English recording by the male voice. Any other line
// therefore has no recording.
class TextToSpeechTest : public EngineTest {
protected:
    TextToSpeechTest() {
        game::Localization::ResetToDefaults();
        engine::DataPaths::SetRoots({dir.path()});
        dir.Write("text/strings.csv", "key,en,de\n");
        dir.Write("text/languages", "English en\n");
        engine::AudioSamples s;
        s.channels = 1;
        s.frequency = 22050;
        // 11025 samples at 22050 a second last 0.5 s, the length the timed steps of the playing
        // test are chosen around.
        s.data.resize(11025);  // half a second
        for (size_t i = 0; i < s.data.size(); ++i) s.data[i] = 0.3f * std::sin(0.05f * float(i));
        std::filesystem::create_directories(dir.path() / "sounds/speech-en");
        // The name must match what the speech code derives from voice and text: "Hello there!"
        // becomes "Hello-there-", with a dash for the space and one for the exclamation mark.
        engine::SoundFile::WriteWav((dir.path() / "sounds/speech-en/Alex-Hello-there-.wav").string(), s);
        engine::GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
        speaker = engine::GameObject::Create("Figure")->AddComponent<Speaker>();
    }
    // The language and the data roots are static state; left as they are, a test's switch to
    // German would carry over into whichever test runs next.
    ~TextToSpeechTest() override {
        game::Localization::ResetToDefaults();
        testsupport::UseBuildData();
    }
    testsupport::TempDir dir;
    Speaker* speaker = nullptr;
};

TEST_F(TextToSpeechTest, VoicesAndFoldersFollowTheLanguageWithEnglishForTheRest) {
    EXPECT_TRUE(T::DoesLanguageSupportSpeech("en"));
    EXPECT_FALSE(T::DoesLanguageSupportSpeech("de"));
    EXPECT_EQ(T::GetVoice("en", true), "Victoria");
    EXPECT_EQ(T::GetVoice("en", false), "Alex");
    EXPECT_EQ(T::GetVoice("de", false), std::nullopt);
    game::Localization::SetCurrentLanguage("de");
    EXPECT_EQ(T::currentSpeechLanguage(), "en");
    // Each unsuitable character gives a dash of its own and runs are not merged: "? " after "Why"
    // becomes two dashes.
    EXPECT_EQ(T::RecordingName("Why? Not now!", true, "en"), "speech-en/Victoria-Why--Not-now-");
}

TEST_F(TextToSpeechTest, AGermanLineIsSpokenFromTheEnglishRecordingUntilItHasPlayed) {
    speaker->Speak("Hello there!", false, "de");
    runtime.StepFrame();
    engine::AudioSource* voice = nullptr;
    // Nothing hands out the source that speaks, so it is searched for; the loop keeps the last one
    // found, which relies on the line's own source being the only one.
    for (auto* s : engine::FindObjectsOfType<engine::AudioSource>()) voice = s;
    ASSERT_NE(voice, nullptr);
    auto* place = voice->GetComponent<game::ControlledAudioSource>();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->followTarget.get(), speaker->transform()) << "spoken at the figure";
    EXPECT_FLOAT_EQ(voice->spatialBlend, 1);

    // At scale 0 the pitch drops to 0 and the recording does not advance, so these sixty frames
    // must not count towards its half second.
    engine::Time::SetTimeScale(0);
    runtime.StepFrames(60);
    EXPECT_FALSE(speaker->done) << "a paused game holds the line";
    EXPECT_FLOAT_EQ(voice->pitch, 0);
    engine::Time::SetTimeScale(1);
    // 0.3 s after the pause falls short of the 0.5 s recording, and the further 0.4 s makes 0.7 s,
    // past its end.
    runtime.StepSeconds(0.3f);
    EXPECT_FALSE(speaker->done);
    runtime.StepSeconds(0.4f);
    EXPECT_TRUE(speaker->done);
    // The streamed front() is evaluated only when the check fails, and then the list has at least
    // one entry.
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty())
        << log.Messages(engine::LogLevel::Warning).front();
}

TEST_F(TextToSpeechTest, AMissingRecordingCostsOneFrameAndAWarning) {
    speaker->Speak("Nobody said this", true, "en");
    runtime.StepFrames(2);
    EXPECT_TRUE(speaker->done);
    EXPECT_EQ(speaker->framesTaken, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no clip found: Nobody said this"));
}

}  // namespace
