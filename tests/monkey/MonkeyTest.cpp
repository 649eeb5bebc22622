// The monkey on the real data. Mixed into the autoplay, twenty seconds of random taps,
// drags, swipes, holds and clicks open every visit of every sub-scene before its solver
// plays on from whatever they left: ten virtual minutes of them over the whole story, which
// must still end, with no error logged and no crash. On its own, from a level, it reports
// its gestures and the peak memory. Both report the resident memory after the first minute
// and at the end: flat, where a leak would grow with the play (the sanitizers hold freed
// memory back on purpose, so there only the report is checked, not the figures).
#include <gmock/gmock.h>
#include <set>
#include <string>
#include "support/EngineTest.h"
#include "support/RunnerProcess.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The resident memory of the report after its first minute and at the end, and a bound on
// the growth between them. The story's later sub-scenes make their puppets and pools when
// first reached, 1 to 5 MiB over a whole soak (seeds 1 to 20); a leak of kilobytes a gesture
// or a visit, or of a few hundred bytes a frame, goes far beyond.
void ExpectFlatMemory(const nlohmann::json& report, double boundMiB) {
    const auto& m = report["memory"];
    ASSERT_TRUE(m.is_object()) << "no memory samples: " << m.dump();
    EXPECT_GE(m["settledAt"].get<double>(), 60);
    EXPECT_GT(m["endAt"].get<double>(), m["settledAt"].get<double>());
    EXPECT_GT(m["settledKiB"].get<long>(), 0);
    EXPECT_EQ(m["growthKiB"].get<long>(), m["endKiB"].get<long>() - m["settledKiB"].get<long>());
    if (kSanitized) return;
    EXPECT_LT(m["growthKiB"].get<long>(), static_cast<long>(boundMiB * 1024))
        << "resident memory grew from " << m["settledKiB"] << " KiB at " << m["settledAt"]
        << " s to " << m["endKiB"] << " KiB at " << m["endAt"] << " s";
}

using nlohmann::json;
using ::testing::IsEmpty;
using testsupport::RunRunner;

// The autoplay's story under the monkey at a seed: it ends with no error, every sub-scene
// reached, and its memory flat.
testsupport::RunnerResult PlayUnderTheMonkey(int seed, const testsupport::TempDir& dir) {
    auto r = RunRunner("--autoplay --monkey --seconds 20 --seed " + std::to_string(seed),
                       dir.path() / "soak.json");
    EXPECT_FALSE(r.report.is_discarded()) << "no report: a crash?\n" << r.output;
    if (r.report.is_discarded()) return r;
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    EXPECT_THAT(r.report["errors"], IsEmpty()) << "first at " << r.report["firstErrorAt"];
    EXPECT_EQ(r.report["autoplay"]["finished"], true) << r.report["autoplay"]["message"];
    std::set<std::string> reached;
    for (const auto& e : r.report["subScenesEntered"]) reached.insert(e.value("name", ""));
    EXPECT_EQ(reached.size(), 18u) << "every sub-scene and the curtain";
    EXPECT_GT(r.report["peakMemoryKiB"].get<long>(), 0);
    ExpectFlatMemory(r.report, 10);
    return r;
}

// Seeds whose gestures left states the solvers once did not recover from: 3 leaves the
// light switch's hand away from where it first hangs, 5 turns people of the row round
// before its knock-down.
class MonkeySoakTest : public ::testing::TestWithParam<int> {};

TEST_P(MonkeySoakTest, RandomGesturesInEverySubSceneLogNoErrorAndTheStoryStillEnds) {
    // The solvers' recoveries are the same code in every build: under the sanitizers one
    // seed's ten minutes are the soak.
    if (kSanitized && GetParam() != 1) GTEST_SKIP() << "seed 1 is the sanitizers' soak";
    testsupport::TempDir dir;
    auto r = PlayUnderTheMonkey(GetParam(), dir);
    if (r.report.is_discarded()) return;
    // Twenty seconds in each of some thirty visits: ten minutes of gestures and more.
    EXPECT_GT(r.report["autoplay"]["seconds"].get<double>(), 286 + 29 * 15.0);
    EXPECT_GT(r.report["autoplay"]["monkeyGestures"].get<int>(), 500);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySoakTest, ::testing::Values(1, 3, 5));

// Seed 17 holds a walker's grip while the walkers' chain is built again: the spring left
// between the finger and the world once wrote NaN into it, and every later sub-scene's
// joints logged errors until the autoplay stuck in the two hands.
TEST(MonkeyTest, AGripHeldWhileTheWalkersChainIsRebuiltLeavesTheWorldWhole) {
    if (kSanitized) GTEST_SKIP() << "seed 1 is the sanitizers' soak";
    testsupport::TempDir dir;
    PlayUnderTheMonkey(17, dir);
}

TEST(MonkeyTest, OnItsOwnFromALevelItReportsItsGesturesAndMemory) {
    testsupport::TempDir dir;
    // Two and a half minutes in one level, whose objects are all made in the first.
    auto r = RunRunner("--monkey --seconds 150 --seed 105 --level 5", dir.path() / "monkey.json");
    ASSERT_FALSE(r.report.is_discarded()) << "no report: a crash?\n" << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.report["errors"], IsEmpty())
        << "last gesture " << r.report["monkey"]["lastGesture"];
    EXPECT_GT(r.report["monkey"]["gestures"].get<int>(), 10);
    EXPECT_GT(r.report["peakMemoryKiB"].get<long>(), 0);
    ASSERT_FALSE(r.report["subScenesEntered"].empty());
    EXPECT_EQ(r.report["subScenesEntered"][0]["level"], 5) << "it began at its level";
    EXPECT_THAT(r.output, ::testing::HasSubstr("monkey: resident memory "));
    ExpectFlatMemory(r.report, 0.5);
}

// The same drawn by the real renderer: asking for a screenshot opens a window on SDL's
// offscreen driver (the monkey's play takes none itself). What the GPU side holds must not
// grow with the frames either.
TEST(MonkeyTest, DrawnByTheRealRendererItsMemoryStaysFlat) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers hold freed memory back";
    testsupport::TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    auto r =
        RunRunner("--monkey --seconds 90 --seed 105 --level 5 --screenshot " + shot + " --at 85",
                  dir.path() / "drawn.json");
    ASSERT_FALSE(r.report.is_discarded()) << "no report: a crash?\n" << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ExpectFlatMemory(r.report, 2);
}

}  // namespace
