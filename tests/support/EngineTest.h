// The fixture of engine and game tests: a fresh runtime on a virtual clock, the data
// roots of this build, preferences and analytics in a folder of the test's own, and a log
// capture so tests can read warnings and errors.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace testsupport {

// Points the data roots at this build's generated data and the source data folder.
void UseBuildData();

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder (creating its folders) and returns its full path.
    std::filesystem::path Write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// Preferences and analytics go to a folder of the test's own, never the player's.
class PrefsSandbox {
public:
    PrefsSandbox();
    ~PrefsSandbox();
    const std::filesystem::path& folder() const { return dir_.path(); }

private:
    TempDir dir_;
};

// Where tests leave pictures and other output for people to look at.
std::filesystem::path OutputDir();

}  // namespace testsupport

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { testsupport::UseBuildData(); }
    testsupport::PrefsSandbox prefs;
    engine::LogCapture log;
    engine::Runtime runtime;
};
