// The runner's autoplay on the real data: the whole story played from the start screen to
// the end of the credits by the solvers, as a player would, headless on the virtual clock.
// Every level and every sub-scene of the story is reached, the finished story's progress is
// stored, nothing logs an error; a run that cannot go on names the sub-scene it stuck in.
#include <gmock/gmock.h>
#include <set>
#include <string>
#include <vector>
#include "support/EngineTest.h"
#include "support/RunnerProcess.h"

namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testsupport::RunRunner;

std::set<std::string> EnteredNames(const json& report) {
    std::set<std::string> names;
    for (const auto& e : report.value("subScenesEntered", json::array()))
        names.insert(e.value("name", ""));
    return names;
}

TEST(AutoplayTest, PlaysTheWholeStoryToTheEndOfTheCredits) {
    testsupport::TempDir dir;
    const std::string prefs = "--prefs '" + (dir.path() / "prefs").string() + "' ";
    auto r = RunRunner(prefs + "--autoplay", dir.path() / "story.json");
    ASSERT_FALSE(r.report.is_discarded()) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.report["errors"], IsEmpty());
    EXPECT_EQ(r.report["autoplay"]["finished"], true) << r.report["autoplay"].dump();
    EXPECT_EQ(r.report["progress"], 6) << "the finished story is stored";

    std::set<int> levels;
    for (const auto& e : r.report["subScenesEntered"])
        if (e.value("level", -1) >= 0) levels.insert(e.value("level", -1));
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << "every level reached";
    const std::set<std::string> story = {
        "Run",          "First Cable", "Title",  "Button",        "Row",
        "Night Couple", "Two Cables",  "Change", "Couple By Day", "Walkers",
        "Two Hands",    "Fingers",     "Chain",  "Two Pairs",     "Hands and Fingers",
        "Light Switch", "The End",     "Curtain"};
    EXPECT_EQ(EnteredNames(r.report), story);

    // The change is visited three times, each for its own ending, and the last scene ends
    // by the light switch's title.
    std::multiset<std::string> endings;
    for (const auto& e : r.report["endingsTaken"])
        endings.insert(e.value("subScene", "") + ":" + e.value("ending", ""));
    for (const char* e :
         {"Change:", "Change:shitfinished", "Change:talkfinished", "Row:nightcouple", "Row:hit",
          "Row:finished", "Walkers:door-exit", "Light Switch:endtitle", "The End:"})
        EXPECT_EQ(endings.count(e), 1u) << e;
    // What a player would read: each entrance and ending with its time.
    EXPECT_THAT(r.output, HasSubstr("entered Light Switch"));
    EXPECT_THAT(r.output, HasSubstr("autoplay: the story played to the end of the credits"));

    // The next start finds the story finished.
    auto next = RunRunner(prefs + "--seconds 1", dir.path() / "next.json");
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.report["progress"], 6);
}

TEST(AutoplayTest, AStuckRunExitsThreeNamingTheSubScene) {
    // The run needs some twenty seconds before its first ending: five are not enough.
    testsupport::TempDir dir;
    auto r = RunRunner("--autoplay --stuck-after 5", dir.path() / "stuck.json");
    ASSERT_FALSE(r.report.is_discarded()) << r.output;
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_EQ(r.report["autoplay"]["finished"], false);
    EXPECT_EQ(r.report["autoplay"]["stuckIn"], "Run");
    EXPECT_THAT(r.output, HasSubstr("stuck in Run: no ending within 5 s"));
    EXPECT_TRUE(r.report["progress"].is_null() || r.report["progress"] == 0);
}

TEST(AutoplayTest, OptionsThatDoNotGoTogetherAreUsageErrors) {
    testsupport::TempDir dir;
    const std::string input = "'" + dir.Write("input.jsonl", "").string() + "'";
    for (const std::string& args :
         std::vector<std::string>{"--stuck-after 5 --seconds 1", "--autoplay --input " + input,
                                  "--monkey --input " + input, "--autoplay --stuck-after 0",
                                  "--autoplay --screenshot a.png", "--shots d --seconds 1"}) {
        auto r = RunRunner(args, dir.path() / "usage.json");
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_THAT(r.output, HasSubstr("usage: run")) << args;
    }
}

}  // namespace
