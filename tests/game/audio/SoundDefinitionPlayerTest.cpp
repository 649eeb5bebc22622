// Plays through a definition's player: the repeat window (accepted, delayed and refused
// plays), the two ways of choosing clips, and the plays that are refused outright.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include "SoundTestSupport.h"

using soundtest::SoundTest;

namespace {

engine::VoiceState StateOf(game::SoundInstance* i) {
    return engine::AudioSystem::current().device().State(i->audioSource->voice());
}

}  // namespace

struct WindowPlay {
    double at;  // seconds after the first play
    bool accepted;
    bool delayed;  // starts only after minTimeDelay
};

struct WindowCase {
    const char* name;
    float minTimeDelay;
    int playCount;
    std::vector<WindowPlay> plays;
};

class RepeatWindow : public SoundTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RepeatWindow, AcceptsDelaysAndRefusesPlaysAsTheWindowFills) {
    const WindowCase& c = GetParam();
    game::SoundDefinition* def = Definition(1, 2.0f);
    def->minTimeDelay = c.minTimeDelay;
    def->playCountBetweenMinTimeDelaySteps = c.playCount;

    // Frames of 0.1 s put the plays exactly on the times of the table.
    double start = Now();
    for (const WindowPlay& p : c.plays) {
        while (Now() - start < p.at - 1e-6) runtime.StepFrame(0.1f);
        SCOPED_TRACE("play at " + std::to_string(p.at));
        game::SoundInstance* i = def->Play(owner, 1, 1);
        ASSERT_EQ(i != nullptr, p.accepted);
        if (!i) continue;
        EXPECT_EQ(StateOf(i),
                  p.delayed ? engine::VoiceState::Scheduled : engine::VoiceState::Playing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sound, RepeatWindow,
    ::testing::Values(
        // Two further plays in a window of 0.5 s: the one that fills it waits 0.5 s, the next
        // is refused; 0.6 s after the first a new window opens and counts from there.
        WindowCase{"TwoFurtherPlays",
                   0.5f,
                   2,
                   {{0.0, true, false},
                    {0.1, true, false},
                    {0.2, true, true},
                    {0.3, false, false},
                    {0.6, true, false},
                    {0.7, true, false},
                    {0.8, true, true},
                    {0.9, false, false},
                    {1.2, true, false}}},
        // No further play: one per window.
        WindowCase{
            "OnePerWindow", 0.5f, 0, {{0.0, true, false}, {0.2, false, false}, {0.6, true, false}}},
        // The default window of 0 s throttles nothing.
        WindowCase{
            "NoWindow", 0.0f, 0, {{0.0, true, false}, {0.0, true, false}, {0.0, true, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, TheDelayedPlayStartsWhenTheWindowLengthHasPassed) {
    game::SoundDefinition* def = Definition(1, 2.0f);
    def->minTimeDelay = 0.5f;
    def->playCountBetweenMinTimeDelaySteps = 1;
    def->Play(owner, 1, 1);
    game::SoundInstance* delayed = def->Play(owner, 1, 1);
    ASSERT_NE(delayed, nullptr);
    runtime.StepSeconds(0.45f);
    EXPECT_EQ(StateOf(delayed), engine::VoiceState::Scheduled);
    runtime.StepSeconds(0.1f);
    EXPECT_EQ(StateOf(delayed), engine::VoiceState::Playing);
}

TEST_F(SoundTest, TheRepeatWindowRunsOnRealTimeWhileTheGameIsPaused) {
    game::SoundDefinition* def = Definition();
    def->minTimeDelay = 0.5f;
    engine::Time::SetTimeScale(0);
    ASSERT_NE(def->Play(owner, 1, 1), nullptr);
    runtime.StepSeconds(0.6f);
    EXPECT_NE(def->Play(owner, 1, 1), nullptr);
}

TEST_F(SoundTest, InOrderPlaysTheClipsOneAfterTheOtherAndStartsAgain) {
    game::SoundDefinition* def = Definition(3);
    def->selectMode = game::SelectMode::InOrder;
    std::vector<int> played;
    for (int n = 0; n < 7; ++n) {
        game::SoundInstance* i = def->Play(owner, 1, 1);
        ASSERT_NE(i, nullptr);
        for (int k = 0; k < 3; ++k)
            if (i->audioSource->clip.get() == def->clips[k].get()) played.push_back(k);
    }
    EXPECT_EQ(played, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(SoundTest, RandomPlaysEveryClipOncePerCycleInChangingOrders) {
    game::SoundDefinition* def = Definition(3);
    ASSERT_EQ(def->selectMode, game::SelectMode::Random);
    std::set<std::vector<int>> orders;
    for (int cycle = 0; cycle < 20; ++cycle) {
        std::vector<int> order;
        for (int n = 0; n < 3; ++n) {
            game::SoundInstance* i = def->Play(owner, 1, 1);
            ASSERT_NE(i, nullptr);
            for (int k = 0; k < 3; ++k)
                if (i->audioSource->clip.get() == def->clips[k].get()) order.push_back(k);
        }
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2})) << "cycle " << cycle;
        orders.insert(order);
        runtime.StepFrame();  // let finished plays go back to the pool now and then
    }
    // Random, not a fixed order: twenty cycles of three clips show several of the six orders.
    EXPECT_GE(orders.size(), 3u);
}

TEST_F(SoundTest, AudioSwitchedOffRefusesWithoutUsingUpTheWindow) {
    game::SoundDefinition* def = Definition();
    def->minTimeDelay = 0.5f;
    size_t taken = activeFromPool().size();
    game::SoundDefinitionPlayer::isAudioEnabled = false;
    EXPECT_EQ(def->Play(owner, 1, 1), nullptr);
    EXPECT_EQ(activeFromPool().size(), taken);
    game::SoundDefinitionPlayer::isAudioEnabled = true;
    EXPECT_NE(def->Play(owner, 1, 1), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SoundTest, PlaysThatCannotSoundAreRefusedWithAnError) {
    game::SoundDefinition* empty = Definition(0);
    EXPECT_EQ(empty->Play(owner, 1, 1), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no clips"));

    game::SoundDefinition* def = Definition();
    EXPECT_EQ(def->Play(nullptr, 1, 1), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs the scene object that plays it"));
    EXPECT_TRUE(activeFromPool().empty());
}

TEST_F(SoundTest, ThePlayerLivesUnderTheSoundPlayersContainer) {
    game::SoundDefinition* def = Definition();
    def->Play(owner);
    game::SoundDefinitionPlayer* player = def->playerInstance();
    EXPECT_EQ(player->gameObject()->name, "Sound: " + def->displayName());
    EXPECT_EQ(player->transform()->parent()->gameObject()->name, "__SOUNDPLAYERS");
    EXPECT_EQ(def->playerInstance(), player);
}
