/*
 * Writes real log files in temporary folders and reads them back. A LogFile takes in the messages
 * of the global log for as long as the object lives, so a scope or a loop body plays the part of
 * one run. The tests cover what reaches the file, how older runs move to numbered names, and the
 * error for a folder that cannot be made.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "support/EngineTest.h"

using engine::LogFile;
namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(LogFile, CopiesEveryMessageOfTheRun) {
    testsupport::TempDir dir;
    engine::LogCapture quiet;  // keeps the console clean; the file still sees everything
    {
        LogFile file(dir.path() / "logs");
        engine::Log::Warning("no sound device");
        engine::Log::Info("level 2 loaded");
        // Flushed as written: a crash right now would still leave both lines.
        std::string text = Read(file.path());
        EXPECT_NE(text.find("[warning] no sound device\n"), std::string::npos) << text;
        EXPECT_NE(text.find("[info] level 2 loaded\n"), std::string::npos) << text;
    }
    // The LogFile has been destroyed at the end of the block, so this message must not reach its
    // file.
    engine::Log::Info("after the file closed");
    EXPECT_EQ(Read(LogFile::RunFile(dir.path() / "logs", 0)).find("after"), std::string::npos);
}

TEST(LogFile, KeepsTheLastRunsOnly) {
    testsupport::TempDir dir;
    engine::LogCapture quiet;
    // Five runs with three kept: ages 0, 1 and 2 must hold runs 5, 4 and 3.
    for (int run = 1; run <= 5; ++run) {
        LogFile file(dir.path(), 3);
        engine::Log::Info("run " + std::to_string(run));
    }
    for (int age = 0; age < 3; ++age) {
        std::string text = Read(LogFile::RunFile(dir.path(), age));
        EXPECT_NE(text.find("run " + std::to_string(5 - age)), std::string::npos) << age;
    }
    EXPECT_FALSE(fs::exists(LogFile::RunFile(dir.path(), 3)));
    EXPECT_EQ(LogFile::RunFile(dir.path(), 0).filename(), "looseends.log");
    EXPECT_EQ(LogFile::RunFile(dir.path(), 2).filename(), "looseends.2.log");
}

TEST(LogFile, AFolderThatCannotBeMadeIsNamed) {
    testsupport::TempDir dir;
    fs::path blocked = dir.Write("logs", "a file where the folder should be");
    try {
        // A plain file cannot have a folder inside it, so the constructor has to throw.
        LogFile file(blocked / "inner");
        FAIL() << "a log file under a plain file";
    } catch (const engine::Error& e) {
        EXPECT_NE(std::string(e.what()).find((blocked / "inner").string()), std::string::npos)
            << e.what();
    }
    // The failed attempt must leave the blocking file as it was.
    EXPECT_EQ(Read(blocked), "a file where the folder should be");
}
