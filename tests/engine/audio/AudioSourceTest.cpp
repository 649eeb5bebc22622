/*
 * Drives audio sources through their states and checks both what they report and what is heard in
 * the mix. Seconds() advances the sound and returns the mixed samples, from which loudness, pitch
 * and the first audible frame are measured. Changes to the fields of a playing source take effect
 * at a sync, so tests call Sync or SyncAndSettle before they measure. Times are compared with the
 * playhead, which counts seconds of the clip.
 */
#include "AudioTestSupport.h"
#include "engine/data/Instantiate.h"

namespace {

using namespace engine;
using audiotest::AudioTest;
using audiotest::FirstSound;
using audiotest::kRate;
using audiotest::Loudness;
using audiotest::Sine;
using audiotest::ZeroCrossings;

// Two clips for two needs: the 2 s tone outlasts the measurements, while the 0.1 s blip ends or
// loops within them.
class AudioSourceTest : public AudioTest {
protected:
    AudioClip* tone = WavClip("tone.wav", Sine(440, 2.0f));
    AudioClip* blip = WavClip("blip.wav", Sine(440, 0.1f));
};

TEST_F(AudioSourceTest, NothingSoundsUntilPlayAndVolumeScalesTheMix) {
    AudioSource* source = Source(tone);
    EXPECT_EQ(Loudness(Seconds(0.1)), 0.0);
    source->Play();
    double full = Loudness(Seconds(0.2));
    // Guards the division below against a silent mix.
    ASSERT_GT(full, 0.1);
    for (float volume : {0.2f, 0.5f, 0.0f}) {
        // Set while the source is playing, so the new volume has to reach a running voice.
        source->volume = volume;
        SyncAndSettle();
        EXPECT_NEAR(Loudness(Seconds(0.2)) / full, volume, 0.01) << "volume " << volume;
    }
}

TEST_F(AudioSourceTest, PitchChangesTheRate) {
    AudioSource* source = Source(tone);
    source->Play();
    int normal = ZeroCrossings(Seconds(0.1));
    // 440 Hz for 0.1 s is 44 waves with two crossings each, about 88.
    ASSERT_GT(normal, 80);
    for (float pitch : {1.5f, 0.5f, 10.0f}) {
        source->Stop();
        source->pitch = pitch;
        // Each pitch starts the tone afresh. At pitch 10, the 0.1 s measured uses up 1 s of the
        // clip, still within its 2 s.
        source->Play();
        double ratio = double(ZeroCrossings(Seconds(0.1))) / normal;
        // The allowed error grows with the pitch, to 3 percent of the expected ratio.
        EXPECT_NEAR(ratio, pitch, pitch * 0.03) << "pitch " << pitch;
    }
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheSoundSilently) {
    AudioSource* source = Source(tone);
    source->Play();
    Seconds(0.1);
    source->pitch = 0;
    SyncAndSettle();
    // Read after the sync, because until then the playhead still moves at the old pitch.
    float heldAt = source->time();
    EXPECT_LT(Loudness(Seconds(0.2)), 1e-4);
    // Pitch 0 is not a pause: the sound stands still but still counts as playing.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), heldAt, 1e-3);
    source->pitch = 1;
    SyncAndSettle();
    EXPECT_GT(Loudness(Seconds(0.1)), 0.1);
}

TEST_F(AudioSourceTest, PauseHoldsPlayResumesStopStartsOver) {
    AudioSource* source = Source(tone);
    source->Play();
    Seconds(0.5);
    EXPECT_NEAR(source->time(), 0.5, 2e-3);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    EXPECT_LT(Loudness(Seconds(0.3)), 1e-6);
    // The 0.3 s that passed in the pause do not move the playhead.
    EXPECT_NEAR(source->time(), 0.5, 2e-3);

    source->Play();  // on a paused source: goes on
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.1);
    EXPECT_NEAR(source->time(), 0.6, 2e-3);

    source->Pause();
    source->UnPause();
    Seconds(0.1);
    // UnPause goes on from 0.6 s, so another 0.1 s gives 0.7 s.
    EXPECT_NEAR(source->time(), 0.7, 2e-3);

    source->Play();  // on a playing source: starts over
    Seconds(0.1);
    EXPECT_NEAR(source->time(), 0.1, 2e-3);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Stop puts the playhead back to exactly 0, where Pause keeps it.
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_LT(Loudness(Seconds(0.1)), 1e-6);
    source->Play();
    Seconds(0.2);
    EXPECT_NEAR(source->time(), 0.2, 2e-3);
}

TEST_F(AudioSourceTest, DelayedStartCountsAsPlayingAndLandsOnItsFrame) {
    AudioSource* source = Source(tone);
    source->PlayDelayed(0.25f);
    EXPECT_TRUE(source->isPlaying());
    // While the delay runs the source already counts as playing, but its playhead waits at 0.
    EXPECT_EQ(source->time(), 0.0f);
    std::vector<float> mix = Seconds(0.5);
    // 0.25 s at 48000 frames per second is frame 12000, with two frames of leeway.
    EXPECT_NEAR(FirstSound(mix), 0.25 * kRate, 2);
    EXPECT_NEAR(source->time(), 0.25, 2e-3);

    source->Stop();
    // PlayScheduled takes a point on the audio clock, not a delay, so the current time is added.
    source->PlayScheduled(audio.dspTime() + 0.1);
    EXPECT_NEAR(FirstSound(Seconds(0.3)), 0.1 * kRate, 2);
}

TEST_F(AudioSourceTest, PausingADelayedStartKeepsTheDelayLeft) {
    AudioSource* source = Source(tone);
    source->PlayDelayed(0.2f);
    Seconds(0.1);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // The pause lasts longer than the 0.1 s of delay left. Were the delay still running, the sound
    // would start in here.
    EXPECT_LT(Loudness(Seconds(0.3)), 1e-6);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(FirstSound(Seconds(0.3)), 0.1 * kRate, 2);
}

TEST_F(AudioSourceTest, AOneShotEndsAndALoopGoesOn) {
    AudioSource* once = Source(blip);
    once->Play();
    Seconds(0.2);
    EXPECT_FALSE(once->isPlaying());
    // A sound that runs out ends like a stopped one, with its playhead at 0.
    EXPECT_EQ(once->time(), 0.0f);

    AudioSource* looping = Source(blip);
    looping->loop = true;
    looping->Play();
    std::vector<float> mix = Seconds(0.35);
    EXPECT_TRUE(looping->isPlaying());
    // 0.35 s is three full rounds of 0.1 s and 0.05 s of the fourth.
    EXPECT_NEAR(looping->time(), 0.05, 2e-3);
    // Still sounding in its fourth round.
    EXPECT_GT(audiotest::Rms(mix, 0, std::size_t(0.31 * kRate)), 0.1);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceBecomesActive) {
    auto* go = GameObject::Create("Ambience");
    // Inactive while it is set up; otherwise a source would wake before its clip and playOnAwake
    // are in place.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip.asset = tone;
    auto* quiet = go->AddComponent<AudioSource>();
    quiet->clip.asset = tone;
    quiet->playOnAwake = false;

    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    Seconds(0.3);
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Loudness(Seconds(0.1)), 1e-6);
    go->SetActive(true);
    Seconds(0.1);
    // Near 0.1 s and not 0.4 s: becoming active again starts the sound from the beginning.
    EXPECT_NEAR(source->time(), 0.1, 2e-3);
}

TEST_F(AudioSourceTest, TimeMovesThePlayheadAndOutOfRangeIsClampedWithAWarning) {
    AudioSource* source = Source(tone);
    // Set before Play, this is where the sound starts: 1.5 s plus 0.1 s gives 1.6 s.
    source->SetTime(1.5f);
    source->Play();
    Seconds(0.1);
    EXPECT_NEAR(source->time(), 1.6, 2e-3);
    source->SetTime(0.25f);
    Seconds(0.1);
    EXPECT_NEAR(source->time(), 0.35, 2e-3);
    // Moving within the clip must not warn, so the warning below belongs to the 5 s.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    source->SetTime(5.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "lies outside 'tone.wav'"));
    // A short stretch of mixing lets the source reach the end it was clamped to.
    Seconds(0.01);
    EXPECT_FALSE(source->isPlaying());  // clamped to the end: over

    AudioSource* looping = Source(blip);
    looping->loop = true;
    looping->Play();
    // 0.33 s is three rounds of 0.1 s and 0.03 s; the 0.01 s mixed next makes 0.04 s.
    looping->SetTime(0.33f);  // wraps into the clip
    Seconds(0.01);
    EXPECT_NEAR(looping->time(), 0.04, 2e-3);
}

TEST_F(AudioSourceTest, PlayWithoutAClipOrWhileDisabledWarnsAndDoesNothing) {
    AudioSource* empty = Source(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no clip"));

    AudioSource* disabled = Source(tone);
    disabled->SetEnabled(false);
    disabled->PlayDelayed(0.1f);
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive or disabled"));
    // The 0.2 s outlast the 0.1 s delay, so a start that was merely put off would be heard.
    EXPECT_EQ(Loudness(Seconds(0.2)), 0.0);
}

TEST_F(AudioSourceTest, AnotherClipStopsWhatPlays) {
    AudioSource* source = Source(tone);
    source->Play();
    Seconds(0.1);
    source->clip.asset = blip;
    // The swap is noticed at the sync. It stops the old sound and does not start the new one; that
    // takes another Play.
    audio.Sync();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Loudness(Seconds(0.1)), 1e-6);
    source->Play();
    // Long enough for the 0.1 s blip to end but not for the 2 s tone, which shows that the new
    // clip was played.
    Seconds(0.2);
    EXPECT_FALSE(source->isPlaying());  // the short one ran out
}

// The designer's values arrive through the reflected fields; a live copy keeps them.
TEST_F(AudioSourceTest, DataSetsTheFieldsAndACopyPlaysOnActivationToo) {
    temp.Write("templates/music.json", R"({"root": {"name": "Music", "components": [
        {"class": "AudioSource", "fields": {"clip": "tone.wav", "outputAudioMixerGroup": "Music",
         "loop": true, "volume": 0.5, "pitch": 2, "spatialBlend": 0.25, "spread": 90,
         "dopplerLevel": 0, "minDistance": 50, "maxDistance": 400}}]}})");
    // Added first so that the group named in the template exists.
    audio.mixer().AddGroup("Music");
    GameObject* music = Instantiate(TemplateRef("templates/music.json"));
    auto* source = music->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    // The same object as the fixture's clip, since loading one path twice gives one clip.
    EXPECT_EQ(source->clip.get(), tone);
    EXPECT_EQ(source->outputAudioMixerGroup, "Music");
    EXPECT_TRUE(source->loop);
    // Values such as 0.5 and 0.25 are exact in a float, so they can be compared for equality.
    EXPECT_EQ(source->volume, 0.5f);
    EXPECT_EQ(source->pitch, 2.0f);
    EXPECT_EQ(source->spatialBlend, 0.25f);
    EXPECT_EQ(source->spread, 90.0f);
    EXPECT_EQ(source->dopplerLevel, 0.0f);
    EXPECT_EQ(source->minDistance, 50.0f);
    EXPECT_EQ(source->maxDistance, 400.0f);
    // The template does not mention playOnAwake, so the source plays on activation by default.
    EXPECT_TRUE(source->isPlaying());

    // Copying a component gives back the same component on the copy.
    auto* copy = Instantiate(source);
    EXPECT_EQ(copy->clip.get(), tone);
    EXPECT_EQ(copy->maxDistance, 400.0f);
    EXPECT_TRUE(copy->isPlaying());
    // Both play at once, so the copy must have a voice of its own.
    EXPECT_NE(copy->voice(), source->voice());
}

}  // namespace
