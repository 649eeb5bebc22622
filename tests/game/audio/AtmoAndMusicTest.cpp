// The ambient loops switched by type and override, their master volume, and the music's
// mute, pause and restart.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "game/audio/AtmoManager.h"
#include "game/audio/MusicPlayer.h"

using soundtest::SoundTest;

namespace {

// Drives the ambience manager and the music player through their public calls and then reads the
// state of the engine's audio sources, so a test sees what would really play. Each fixture builds
// a small scene in its constructor, and the tests advance time by stepping the runtime. Playback
// positions are compared before and after a step to tell a paused loop, which keeps its position,
// from a restarted one, which falls back to zero.
class AtmoTest : public SoundTest {
protected:
    AtmoTest() {
        // Built inactive: the manager collects the sources below it when it wakes.
        auto* root = engine::GameObject::Create("Atmo");
        root->SetActive(false);
        // All three loops share one clip. At four seconds it outlasts the steps of these tests,
        // one second at most, so time() does not wrap round.
        engine::AudioClip* clip = Clip("ambience", 4.0f);
        auto loop = [&](const char* name, float volume) {
            auto* go = engine::GameObject::Create(name, root->transform());
            auto* s = go->AddComponent<engine::AudioSource>();
            s->clip.asset = clip;
            s->loop = true;
            // A source that plays in a test was therefore started by the manager, not by its own
            // activation.
            s->playOnAwake = false;
            s->volume = volume;
            return s;
        };
        inside = loop("Inside", 1.0f);
        outside = loop("Outside", 0.8f);
        night = loop("Night", 0.5f);
        atmo = root->AddComponent<game::AtmoManager>();
        atmo->inside = inside;
        atmo->outside = outside;
        atmo->night = night;  // no birds loop in this scene
        // Must come last: the loops and the manager's fields have to be in place when it wakes.
        root->SetActive(true);
    }
    engine::AudioSource *inside, *outside, *night;
    game::AtmoManager* atmo;
};

}  // namespace

TEST_F(AtmoTest, AnOverridePausesTheActiveLoopWhichResumesWhereItWas) {
    atmo->SetActiveAtmo(game::AtmoType::Outside);
    EXPECT_TRUE(outside->isPlaying());
    runtime.StepSeconds(0.5f);

    // The override wins over the active type but does not replace it; Outside is remembered for
    // later.
    atmo->SetOverrideAtmo(game::AtmoType::Night);
    EXPECT_TRUE(outside->isPaused());
    EXPECT_TRUE(night->isPlaying());
    EXPECT_EQ(atmo->loadedAtmo(), game::AtmoType::Night);
    float outsideAt = outside->time();
    runtime.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(outside->time(), outsideAt);

    // None lifts the override. Night is paused rather than stopped, and Outside goes on from the
    // stored position.
    atmo->SetOverrideAtmo(game::AtmoType::None);
    EXPECT_TRUE(night->isPaused());
    EXPECT_TRUE(outside->isPlaying());
    EXPECT_FLOAT_EQ(outside->time(), outsideAt);
    EXPECT_FALSE(inside->isPlaying());
}

TEST_F(AtmoTest, AskingForTheLoopThatPlaysChangesNothing) {
    atmo->SetActiveAtmo(game::AtmoType::Outside);
    runtime.StepSeconds(0.5f);
    float before = outside->time();
    // Guards the comparison below: were the position still zero, a restart would go unnoticed.
    ASSERT_GT(before, 0.4f);
    atmo->SetActiveAtmo(game::AtmoType::Outside);
    atmo->UpdateAtmo();
    EXPECT_FLOAT_EQ(outside->time(), before);
    EXPECT_TRUE(outside->isPlaying());
}

TEST_F(AtmoTest, ATypeWithoutALoopSilencesThemAll) {
    atmo->SetActiveAtmo(game::AtmoType::Inside);
    ASSERT_TRUE(inside->isPlaying());
    // Birds has no source here, so the switch pauses or stops the old loop and starts nothing in
    // its place.
    atmo->SetActiveAtmo(game::AtmoType::Birds);
    EXPECT_FALSE(inside->isPlaying());
    EXPECT_FALSE(outside->isPlaying());
    EXPECT_FALSE(night->isPlaying());
    EXPECT_EQ(atmo->GetSource(game::AtmoType::Birds), nullptr);
    EXPECT_EQ(atmo->GetSource(game::AtmoType::None), nullptr);
    EXPECT_EQ(atmo->GetSource(game::AtmoType::Night), night);
}

TEST_F(AtmoTest, TheVolumeScalesTheDesignedMix) {
    atmo->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(outside->volume, 0.4f);
    EXPECT_FLOAT_EQ(inside->volume, 0.5f);
    // Going back to 1 restores 0.8, so the factor applies to the volume each loop was designed
    // with. Scaling the current value would leave it at 0.4.
    atmo->SetVolume(1);
    EXPECT_FLOAT_EQ(outside->volume, 0.8f);
}

TEST_F(AtmoTest, DesignerEventsNameTheType) {
    const engine::MethodInfo* set =
        engine::TypeOf<game::AtmoManager>().FindMethod("SetOverrideAtmo");
    ASSERT_NE(set, nullptr);
    // Calls from data arrive as text, and the method wrapper turns the name into the enum value.
    set->invoke(*atmo, std::string("Night"));
    EXPECT_EQ(atmo->overrideAtmo(), game::AtmoType::Night);
    // An unknown name is logged and not thrown, and the override set before stays in force.
    set->invoke(*atmo, std::string("Dusk"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Dusk' is not one of"));
    EXPECT_EQ(atmo->overrideAtmo(), game::AtmoType::Night);
}

namespace {

// The player is handed no source: it works with the AudioSource on its own object, which starts
// silent and holds ten seconds of music.
class MusicTest : public SoundTest {
protected:
    MusicTest() {
        auto* go = engine::GameObject::Create("Music");
        source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = true;
        source->clip.asset = Clip("music", 10.0f);
        music = go->AddComponent<game::MusicPlayer>();
    }
    engine::AudioSource* source;
    game::MusicPlayer* music;
};

}  // namespace

TEST_F(MusicTest, MuteAndUnmuteGoOnWhereTheMusicWas) {
    ASSERT_EQ(game::MusicPlayer::instance(), music);
    music->Play();
    runtime.StepSeconds(0.5f);
    music->Mute(true);
    EXPECT_FALSE(music->isPlaying());
    float at = source->time();
    // Time passes while muted, so an equal position afterwards shows that mute pauses the music
    // and does not merely turn it down.
    runtime.StepSeconds(0.5f);
    music->Mute(false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), at);
}

TEST_F(MusicTest, MuteMuteUnmuteLeavesTheMusicPaused) {
    music->Play();
    music->Mute(true);
    // Mutes are not counted. The second one finds the music already paused, so the unmute after it
    // has nothing to resume.
    music->Mute(true);
    music->Mute(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(source->isPaused());
}

TEST_F(MusicTest, UnmutingMusicThatWasNotPlayingLeavesItSilent) {
    music->Mute(true);
    // Unmuting resumes only what the mute interrupted; it is no substitute for Play.
    music->Mute(false);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(MusicTest, PlayFromStartRewindsAndPlayGoesOn) {
    music->Play();
    runtime.StepSeconds(0.5f);
    music->Play();  // already playing: no restart
    EXPECT_GT(source->time(), 0.4f);
    music->Pause();
    music->Play();
    EXPECT_GT(source->time(), 0.4f);
    music->PlayFromStart();
    EXPECT_TRUE(music->isPlaying());
    // Exact equality holds because no frame is stepped after the rewind.
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(SoundTest, MusicWithoutASourceIsNotPlayingAndSaysWhyOnce) {
    auto* music = engine::GameObject::Create("Silent")->AddComponent<game::MusicPlayer>();
    EXPECT_FALSE(music->isPlaying());
    music->Play();
    music->Pause();
    // Three calls run into the missing source, yet the error is logged a single time.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs an AudioSource"));
}
