/*
 * Covers what happens to sounds when the output stops or is missing. The first test pauses the
 * runtime and checks that playheads, delays and the audio clock all stand still. The others run
 * without a sound card, where stepping the frame clock moves sounds along, or open OpenAL Soft
 * with its silent driver.
 */
#include <cstdlib>
#include <cstring>

#include "AudioTestSupport.h"
#include "engine/audio/MutedAudioDevice.h"

namespace {

using namespace engine;
using audiotest::AudioTest;
using audiotest::FirstSound;
using audiotest::kRate;
using audiotest::Loudness;
using audiotest::Sine;

TEST_F(AudioTest, TheBackgroundHoldsEverySoundAndEveryDelay) {
    AudioClip* tone = WavClip("tone.wav", Sine(440, 2.0f));
    AudioSource* playing = Source(tone);
    AudioSource* delayed = Source(tone);
    playing->Play();
    delayed->PlayDelayed(0.2f);
    // After this, one sound is 0.1 s in and the other has 0.1 s of its 0.2 s delay left.
    Seconds(0.1);

    runtime.SetPaused(true);
    double clock = audio.dspTime();
    // A whole second is pulled from the mix while paused. It must be exactly silent and must not
    // advance the clock.
    EXPECT_EQ(Loudness(Seconds(1.0)), 0.0);
    EXPECT_EQ(audio.dspTime(), clock);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_NEAR(playing->time(), 0.1, 2e-3);

    runtime.SetPaused(false);
    // Silences the first sound, so that the first one heard below is the delayed one.
    playing->Stop();
    // The delayed one still has its 0.1 s to wait.
    EXPECT_NEAR(FirstSound(Seconds(0.3)), 0.1 * kRate, 2);
}

// A machine without a sound card: sounds still take their time and end, so whatever waits
// on them (speech, pooled instances) goes on.
class MutedAudioTest : public EngineTest {
protected:
    AudioSystem& audio = AudioSystem::current();
    AudioClip* half = AudioClip::Create("half", Sine(440, 0.5f));
};

TEST_F(MutedAudioTest, NoDeviceSaysSoOnceAndRunsMuted) {
    EXPECT_FALSE(audio.UseDeviceOrMute(nullptr));
    // The second call must fail in the same way but add no further warning.
    EXPECT_FALSE(audio.UseDeviceOrMute(nullptr));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound device"));
    EXPECT_FALSE(audio.device().audible());
}

TEST_F(MutedAudioTest, SoundsRunOnTheFrameClockAndEnd) {
    auto* source = GameObject::Create("Speech")->AddComponent<AudioSource>();
    source->clip.asset = half;
    source->pitch = 2;  // done in 0.25 s
    source->PlayDelayed(0.1f);
    // 0.1 s goes to the delay; the other 0.1 s at pitch 2 covers 0.2 s of the clip.
    runtime.StepSeconds(0.2f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 0.02);
    // 0.4 s have now passed, and the sound ended at 0.1 + 0.25 = 0.35 s.
    runtime.StepSeconds(0.2f);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // Four rounds of 0.25 s each, enough to end a sound that does not loop.
    runtime.StepSeconds(1.0f);
    EXPECT_TRUE(source->isPlaying());
    source->Pause();
    float at = source->time();
    runtime.StepSeconds(0.3f);
    EXPECT_EQ(source->time(), at);
}

// With ALSOFT_DRIVERS=null (as the tests run) OpenAL Soft opens a silent device of its own.
TEST_F(MutedAudioTest, TheDefaultDeviceOpensThroughOpenAl) {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Skipping keeps the test from opening real sound hardware.
    if (!drivers || std::strcmp(drivers, "null") != 0) GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
    ASSERT_TRUE(audio.OpenDefaultDevice());
    EXPECT_EQ(audio.device().name(), "OpenAL Soft");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "playing through OpenAL Soft"));
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->clip.asset = half;
    source->loop = true;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
