// The monkey on the real data: ten virtual minutes of random taps, drags, swipes, holds and
// clicks, spread over the seven levels (a run of its own starting at each), must log no
// error and not crash; each run reports its gestures and its peak memory.
#include <gmock/gmock.h>
#include <string>
#include "support/EngineTest.h"
#include "support/RunnerProcess.h"

namespace {

using ::testing::IsEmpty;
using testsupport::RunRunner;

class MonkeyTest : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyTest, RandomGesturesFromTheLevelLogNoErrorAndDoNotCrash) {
    const int level = GetParam();
    testsupport::TempDir dir;
    // 86 s a level: ten minutes over the seven. The seed differs per level, and is fixed.
    const std::string args = "--monkey --seconds 86 --seed " + std::to_string(100 + level) +
                             " --level " + std::to_string(level);
    auto r = RunRunner(args, dir.path() / "monkey.json");
    ASSERT_FALSE(r.report.is_discarded()) << "no report: a crash?\n" << r.output;
    EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.output;
    EXPECT_THAT(r.report["errors"], IsEmpty())
        << args << "; last gesture " << r.report["monkey"]["lastGesture"];
    EXPECT_GT(r.report["monkey"]["gestures"].get<int>(), 20) << r.output;
    EXPECT_GT(r.report["peakMemoryKiB"].get<long>(), 0);
    ASSERT_FALSE(r.report["subScenesEntered"].empty());
    EXPECT_EQ(r.report["subScenesEntered"][0]["level"], level) << "it began at its level";
}

INSTANTIATE_TEST_SUITE_P(Levels, MonkeyTest, ::testing::Range(0, 7));

}  // namespace
