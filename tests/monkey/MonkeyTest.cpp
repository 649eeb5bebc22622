// The monkey on the real data. Mixed into the autoplay, twenty seconds of random taps,
// drags, swipes, holds and clicks open every visit of every sub-scene before its solver
// plays on from whatever they left: ten virtual minutes of them over the whole story, which
// must still end, with no error logged and no crash. On its own, from a level, it reports
// its gestures and the peak memory.
#include <gmock/gmock.h>
#include <set>
#include <string>
#include "support/EngineTest.h"
#include "support/RunnerProcess.h"

namespace {

using nlohmann::json;
using ::testing::IsEmpty;
using testsupport::RunRunner;

TEST(MonkeyTest, RandomGesturesInEverySubSceneLogNoErrorAndTheStoryStillEnds) {
    testsupport::TempDir dir;
    auto r = RunRunner("--autoplay --monkey --seconds 20 --seed 1", dir.path() / "soak.json");
    ASSERT_FALSE(r.report.is_discarded()) << "no report: a crash?\n" << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 4000);
    EXPECT_THAT(r.report["errors"], IsEmpty()) << "first at " << r.report["firstErrorAt"];
    EXPECT_EQ(r.report["autoplay"]["finished"], true) << r.report["autoplay"]["message"];
    std::set<std::string> reached;
    for (const auto& e : r.report["subScenesEntered"]) reached.insert(e.value("name", ""));
    EXPECT_EQ(reached.size(), 18u) << "every sub-scene and the curtain";
    // Twenty seconds in each of some thirty visits: ten minutes of gestures and more.
    EXPECT_GT(r.report["autoplay"]["seconds"].get<double>(), 286 + 29 * 15.0);
    EXPECT_GT(r.report["autoplay"]["monkeyGestures"].get<int>(), 500);
    EXPECT_GT(r.report["peakMemoryKiB"].get<long>(), 0);
}

TEST(MonkeyTest, OnItsOwnFromALevelItReportsItsGesturesAndPeakMemory) {
    testsupport::TempDir dir;
    auto r = RunRunner("--monkey --seconds 30 --seed 105 --level 5", dir.path() / "monkey.json");
    ASSERT_FALSE(r.report.is_discarded()) << "no report: a crash?\n" << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.report["errors"], IsEmpty())
        << "last gesture " << r.report["monkey"]["lastGesture"];
    EXPECT_GT(r.report["monkey"]["gestures"].get<int>(), 10);
    EXPECT_GT(r.report["peakMemoryKiB"].get<long>(), 0);
    ASSERT_FALSE(r.report["subScenesEntered"].empty());
    EXPECT_EQ(r.report["subScenesEntered"][0]["level"], 5) << "it began at its level";
    EXPECT_THAT(r.output, ::testing::HasSubstr("monkey: "));
}

}  // namespace
