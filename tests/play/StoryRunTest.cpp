// The story played by the real headless runner, as a person would start it twice: scripted
// fingers plug the first cable in twice (the title, then the next cable) and the next start
// with the same preferences goes on at the button, where a press goes to the row. The first
// build's test scene still plays its crate drag. Each run is its own process, so what the
// second run knows comes from the preferences on disk, not from anything left in memory.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include "support/EngineTest.h"

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;

namespace {

// The runner is built beside the tests: <build>/tools/run next to <build>/tests/test_play.
// LE_RUN_BINARY names another one.
fs::path RunnerBinary() {
    if (const char* env = std::getenv("LE_RUN_BINARY"); env && *env) return env;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "run";
}

fs::path SourceFile(const std::string& relative) {
    return fs::path(LE_SOURCE_DATA_DIR).parent_path() / relative;
}

struct RunResult {
    int exitCode = -1;
    json report;
};

RunResult RunGame(const std::string& args, const fs::path& reportFile) {
    std::string command = "'" + RunnerBinary().string() + "' " + args + " --report '" +
                          reportFile.string() + "' > '" + reportFile.string() + ".log' 2>&1";
    int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(reportFile);
    if (in) r.report = json::parse(in, nullptr, false);
    return r;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The game's data with another first scene: project.json rewritten, every other folder
// linked to the real one.
void DataWithFirstScene(const fs::path& dir, const std::string& firstScene) {
    fs::path source = LE_SOURCE_DATA_DIR;
    std::ifstream in(source / "project.json");
    json project = json::parse(in);
    project["firstScene"] = firstScene;
    fs::create_directories(dir);
    std::ofstream(dir / "project.json") << project.dump(2);
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_directory())
            fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
}

std::vector<std::string> Endings(const json& report) {
    std::vector<std::string> out;
    for (const auto& e : report.value("endingsTaken", json::array()))
        out.push_back(e.value("subScene", "") + ":" + e.value("ending", ""));
    return out;
}

std::vector<std::string> Entered(const json& report) {
    std::vector<std::string> out;
    for (const auto& s : report.value("subScenesEntered", json::array()))
        out.push_back(s.value("name", "") + ":" + std::to_string(s.value("level", -9)));
    return out;
}

TEST(StoryRunTest, PluggingTheFirstCableTwiceShowsTheTitleThenGoesOnAndTheNextStartGoesOnThere) {
    ASSERT_TRUE(fs::exists(RunnerBinary())) << "no runner at " << RunnerBinary();
    fs::path plugIn = SourceFile("tests/play/plug-into-socket.jsonl");
    fs::path press = SourceFile("tests/play/press-button.jsonl");
    ASSERT_TRUE(fs::exists(plugIn)) << plugIn;
    testsupport::TempDir dir;
    fs::path prefs = dir.path() / "prefs";
    std::string common = "--prefs '" + prefs.string() + "' --seed 3 --screen 1280x720 ";

    // Level 1: the finger lifts the plug off the floor into the socket by 4 s; the title
    // shows 1.5 s later and a tap at 5 s brings the first cable back with the plug in; out
    // and in again by 9.6 s goes on.
    RunResult first = RunGame(common + "--level 1 --seconds 12 --input '" + plugIn.string() + "'",
                              dir.path() / "first.json");
    ASSERT_FALSE(first.report.is_discarded()) << "the first run wrote no readable report";
    EXPECT_EQ(first.exitCode, 0) << first.report["errors"].dump();
    EXPECT_THAT(first.report["errors"], ::testing::IsEmpty());
    EXPECT_THAT(Endings(first.report), ElementsAre("First Cable:title", "Title:", "First Cable:nextcable"));
    EXPECT_THAT(Entered(first.report),
                ElementsAre("First Cable:1", "Title:-1", "First Cable:1", "Button:2"));
    EXPECT_EQ(first.report["progress"], 2) << "entering the button stores level 2";
    bool reported = false;
    for (const auto& e : first.report["analytics"])
        reported = reported || e.dump().find("game.levelProgress") != std::string::npos;
    EXPECT_TRUE(reported) << "the rise of the progress goes to analytics";

    // The next start is at the button; its press goes to the row, where the second tap lands.
    RunResult second = RunGame(common + "--seconds 7 --input '" + press.string() + "'",
                               dir.path() / "second.json");
    ASSERT_FALSE(second.report.is_discarded()) << "the second run wrote no readable report";
    EXPECT_EQ(second.exitCode, 0) << second.report["errors"].dump();
    EXPECT_THAT(Entered(second.report), ElementsAre("Button:2", "Row:-1"));
    EXPECT_THAT(Endings(second.report), ElementsAre("Button:stups"));
    EXPECT_EQ(second.report["progress"], 2);
}

TEST(StoryRunTest, WithoutAFingerTheRunnerRunsOnAndNothingEnds) {
    // The control: a first start without the finger begins at the run, which never ends on
    // its own, so the endings above are the finger's doing.
    testsupport::TempDir dir;
    RunResult r = RunGame("--prefs '" + (dir.path() / "prefs").string() + "' --seconds 11",
                          dir.path() / "idle.json");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_THAT(Entered(r.report), ElementsAre("Run:0"));
    EXPECT_THAT(Endings(r.report), ::testing::IsEmpty());
    EXPECT_TRUE(r.report["progress"].is_null());
}

TEST(StoryRunTest, TheFirstBuildsDragStillEndsItsFirstSubSceneAndTheNextStartGoesOnFromThere) {
    fs::path input = SourceFile("tests/play/drag-crate-into-goal.jsonl");
    ASSERT_TRUE(fs::exists(input)) << input;
    testsupport::TempDir dir;
    DataWithFirstScene(dir.path() / "data", "boot-first-build");
    fs::path prefs = dir.path() / "prefs";
    std::string common = "--data '" + (dir.path() / "data").string() + "' --prefs '" +
                         prefs.string() + "' --seed 3 --screen 1280x720 ";

    // The finger lifts the top crate over the goal by 2.3 s and lets go; the goal's ending
    // waits a second. Six seconds end well before the hinge's timed end.
    RunResult first =
        RunGame(common + "--seconds 6 --input '" + input.string() + "'", dir.path() / "first.json");
    ASSERT_FALSE(first.report.is_discarded()) << "the first run wrote no readable report";
    EXPECT_EQ(first.exitCode, 0) << first.report["errors"].dump();
    EXPECT_THAT(Entered(first.report), ElementsAre("Drag:0", "Hinge:1"));
    EXPECT_THAT(Endings(first.report), ElementsAre("Drag:goal"));
    EXPECT_EQ(first.report["progress"], 1) << "entering the hinge stores level 1";

    RunResult second = RunGame(common + "--seconds 1", dir.path() / "second.json");
    ASSERT_FALSE(second.report.is_discarded()) << "the second run wrote no readable report";
    EXPECT_EQ(second.exitCode, 0) << second.report["errors"].dump();
    EXPECT_THAT(Entered(second.report), ElementsAre("Hinge:1"));
    EXPECT_EQ(second.report["progress"], 1);

    // Without the finger the crate stays, and so does the story.
    RunResult idle = RunGame("--data '" + (dir.path() / "data").string() + "' --prefs '" +
                                 (dir.path() / "idle-prefs").string() + "' --seconds 6",
                             dir.path() / "idle.json");
    EXPECT_THAT(Entered(idle.report), ElementsAre("Drag:0"));
}

TEST(StoryRunTest, BadUsageExitsTwoAndALoggedErrorExitsOne) {
    testsupport::TempDir dir;
    struct Case {
        std::string args;
        int exitCode;
    } cases[] = {
        {"--bogus", 2},
        {"--screen 12x", 2},
        {"--seconds -1", 2},
        {"--at 1", 2},  // a time without a screenshot
        {"--input '" + (dir.path() / "missing.jsonl").string() + "'", 2},
        {"--input '" + dir.path().string() + "'", 2},  // a folder, not a file
        {"--prefs /dev/null/prefs --seconds 0.1", 2},
        // Data whose first scene does not exist: the run reports the error and exits 1.
        {"--seconds 0.1 --data '" + dir.path().string() + "'", 1},
    };
    dir.Write("project.json", R"({"firstScene": "nowhere"})");
    for (const Case& c : cases) {
        RunResult r = RunGame(c.args, dir.path() / "report.json");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
    }
    RunResult broken = RunGame("--seconds 0.1 --data '" + dir.path().string() + "'", dir.path() / "broken.json");
    ASSERT_FALSE(broken.report.is_discarded());
    EXPECT_THAT(broken.report["errors"].dump(), ::testing::HasSubstr("scenes/nowhere.json"));
}

TEST(StoryRunTest, HelpPrintsTheUsageAndRunsNothing) {
    testsupport::TempDir dir;
    RunResult r = RunGame("--seconds 1 --help", dir.path() / "help.json");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(fs::exists(dir.path() / "help.json")) << "--help runs nothing";
    std::string printed = ReadFile(dir.path() / "help.json.log");
    EXPECT_THAT(printed, ::testing::HasSubstr("usage: run"));
    EXPECT_THAT(printed, ::testing::HasSubstr("--level N"));
}

TEST(StoryRunTest, ALevelBeyondTheStoryIsAUsageErrorThatStoresNothing) {
    // The first build's story: three levels, whatever the real story holds today.
    testsupport::TempDir dir;
    DataWithFirstScene(dir.path() / "data", "boot-first-build");
    std::string data = "--data '" + (dir.path() / "data").string() + "' ";
    fs::path prefs = dir.path() / "prefs";
    RunResult r = RunGame(data + "--prefs '" + prefs.string() + "' --seconds 2 --level 99",
                          dir.path() / "level.json");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(ReadFile(dir.path() / "level.json.log"),
                ::testing::HasSubstr("--level 99 is beyond the loadable levels, 0 to 2"));
    EXPECT_FALSE(fs::exists(prefs / "prefs.json")) << ReadFile(prefs / "prefs.json");

    // The last level itself is fine.
    RunResult last = RunGame(data + "--prefs '" + prefs.string() + "' --seconds 0.5 --level 2",
                             dir.path() / "last.json");
    EXPECT_EQ(last.exitCode, 0) << last.report["errors"].dump();
    EXPECT_THAT(Entered(last.report), ElementsAre("Weight:2"));
}

TEST(StoryRunTest, ARunWithoutPrefsRemovesItsTemporaryFolder) {
    testsupport::TempDir dir;
    fs::path tmp = dir.path() / "tmp";
    fs::create_directories(tmp);
    // The temporary folder is made where the system's temporary folder is.
    std::string command = "TMPDIR='" + tmp.string() + "' '" + RunnerBinary().string() +
                          "' --seconds 0.5 --report '" + (dir.path() / "tmp.json").string() +
                          "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
    json report = json::parse(ReadFile(dir.path() / "tmp.json"), nullptr, false);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_TRUE(report["prefs"].is_null()) << "the report names no folder that is gone";
}

TEST(StoryRunTest, ErrorsHoldingBytesThatAreNotUtf8StillMakeAReport) {
    // A scene file with a byte that is not UTF-8: the parse error quotes what it read last.
    testsupport::TempDir dir;
    dir.Write("project.json", R"({"firstScene": "broken"})");
    dir.Write("scenes/broken.json", "{\"objects\": [{\"name\": \"caf\xE9\"}]}");
    RunResult r = RunGame("--seconds 0.1 --data '" + dir.path().string() + "'",
                          dir.path() / "report.json");
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_FALSE(r.report.is_discarded()) << ReadFile(dir.path() / "report.json.log");
    ASSERT_EQ(r.report["errors"].size(), 1u);
    std::string error = r.report["errors"][0];
    EXPECT_THAT(error, ::testing::HasSubstr("scenes/broken.json:1:"));
    EXPECT_THAT(error, ::testing::HasSubstr("\\xE9"));
}

}  // namespace
