// The built looseends program started as a player would: its options and a machine
// without a display. The window itself is not opened here (tests/engine/platform does).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>
#include "support/EngineTest.h"

namespace {
struct Result {
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

// Runs the program with `env` prepended (as `env` arguments) in a shell, with a time
// limit: a game that does not stop by itself is a failure, not a hung test.
Result Start(const std::string& env, const std::string& args) {
    std::string command = "env " + env + " timeout 20 '" LE_APP_PROGRAM "' " + args + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
}  // namespace

TEST(Program, HelpAndVersion) {
    Result help = Start("", "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("usage: looseends", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--quit-after S"), std::string::npos) << help.out;

    Result version = Start("", "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("looseends 0.", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("(commit "), std::string::npos) << version.out;
}

TEST(Program, BadUsageExitsWithTheUsage) {
    for (const char* args : {"--bogus", "--quit-after", "level1"}) {
        Result r = Start("", args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.out.find("looseends: "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("usage: looseends"), std::string::npos) << r.out;
    }
}

TEST(Program, WithoutADisplayItSaysSoAndStops) {
    testsupport::TempDir home;
    // Nothing to reach: no X server, no Wayland compositor, no driver asked for by name.
    std::string env =
        "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + home.path().string() +
        " HOME=" + home.path().string() + " XDG_DATA_HOME=" + home.path().string();
    Result r = Start(env, "--quit-after 1");
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("looseends: no display to open a window on (tried "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("scripts/run plays the game headless"), std::string::npos) << r.out;
    // Its one line, and nothing from the sound libraries: no device is opened before the window.
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
}

TEST(Program, OffscreenWhenAskedForRunsAndQuitsCleanly) {
    testsupport::TempDir home;
    std::string env =
        "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=alsa AUDIODEV=none HOME=" + home.path().string() +
        " XDG_DATA_HOME=" + home.path().string();
    Result r = Start(env, "--quit-after 1");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The libraries' own lines are silenced; the game's own warning about sound may stay.
    EXPECT_EQ(r.out.find("ALSA lib"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("AL lib"), std::string::npos) << r.out;
    // The run left its log and its window state in the preferences folder.
    bool logged = false;
    for (auto& e : std::filesystem::recursive_directory_iterator(home.path()))
        logged = logged || e.path().filename() == "looseends.log";
    EXPECT_TRUE(logged);
}
