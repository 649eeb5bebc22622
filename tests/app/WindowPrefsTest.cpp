/*
 * Saves and loads the window's size and full-screen flag through the player preferences, each test
 * in its own sandbox. Loading gives defaults for missing or unusable values, and saving drops an
 * unusable size. Calling UseFolder again on the same folder stands for a restart, as it makes the
 * values come from disk.
 */
#include <gtest/gtest.h>

#include "WindowPrefs.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"

using namespace engine;

TEST(WindowPrefs, AFirstRunOpensTheDefaultWindow) {
    testsupport::PrefsSandbox prefs;
    app::WindowState s = app::LoadWindowState();
    EXPECT_EQ(s.width, 1280);
    EXPECT_EQ(s.height, 720);
    EXPECT_FALSE(s.fullscreen);
}

TEST(WindowPrefs, SizeAndFullScreenSurviveARestart) {
    testsupport::PrefsSandbox prefs;
    app::SaveWindowState({.width = 900, .height = 600, .fullscreen = true});
    // A restart: the store is read afresh from its file.
    PlayerPrefs::UseFolder(prefs.folder());
    app::WindowState s = app::LoadWindowState();
    EXPECT_EQ(s.width, 900);
    EXPECT_EQ(s.height, 600);
    EXPECT_TRUE(s.fullscreen);

    // Going back from full screen must be stored too; a flag that was written just when true would
    // stay on.
    app::SaveWindowState({.width = 1000, .height = 700, .fullscreen = false});
    PlayerPrefs::UseFolder(prefs.folder());
    EXPECT_FALSE(app::LoadWindowState().fullscreen);
    EXPECT_EQ(app::LoadWindowState().width, 1000);
}

TEST(WindowPrefs, ASizeOutOfRangeIsNotKept) {
    testsupport::PrefsSandbox prefs;
    app::SaveWindowState({.width = 800, .height = 500, .fullscreen = false});
    // The parts of one save are judged apart: the 0 by 0 size is dropped and 800 by 500 stays, yet
    // the flag is stored.
    app::SaveWindowState({.width = 0, .height = 0, .fullscreen = true});
    app::WindowState s = app::LoadWindowState();
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 500);
    EXPECT_TRUE(s.fullscreen);
}

TEST(WindowPrefs, DamagedValuesFallBackWithAWarningNamingTheKey) {
    testsupport::PrefsSandbox prefs;
    // Each of the three values is unusable in its own way: 100000 and 200 are refused as sizes,
    // and 7 does not count as true. That makes three warnings, one for each key.
    PlayerPrefs::SetInt("window.width", 100000);
    PlayerPrefs::SetInt("window.height", 200);
    PlayerPrefs::SetInt("window.fullscreen", 7);
    LogCapture log;
    app::WindowState s = app::LoadWindowState();
    EXPECT_EQ(s.width, 1280);
    EXPECT_EQ(s.height, 720);
    EXPECT_FALSE(s.fullscreen);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'window.width' holds 100000"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'window.fullscreen' holds 7"));
}
