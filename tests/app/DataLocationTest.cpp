/*
 * Checks which folders the program would read its data from, given its own path and two build
 * folders. The fixture takes two environment variables away before each of its tests and restores
 * them afterwards, so a setting on the developer's machine cannot change the answer. The tests
 * compare paths and their order; no data is loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include "DataLocation.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

// Without the environment's choice, so that the build folders given here are the answer.
class DataLocationTest : public ::testing::Test {
protected:
    DataLocationTest() {
        for (const char* name : {"LE_DATA_DIR", "LE_BUILD_DATA_DIR"}) {
            // The value is copied before unsetenv, since the pointer from getenv may not outlive
            // that change.
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
            unsetenv(name);
        }
    }
    ~DataLocationTest() override {
        // Clearing both names first removes what a test set itself, even when nothing was saved
        // for that name.
        for (const char* name : {"LE_DATA_DIR", "LE_BUILD_DATA_DIR"}) unsetenv(name);
        for (auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved;
    testsupport::TempDir prefix;
};

TEST_F(DataLocationTest, AnInstalledProgramReadsTheDataOfItsPrefix) {
    prefix.Write("share/looseends/data/project.json", "{}");
    // The program file is not created: its path, two levels below the prefix, is enough.
    fs::path program = prefix.path() / "bin" / "looseends";
    EXPECT_EQ(app::InstalledDataFolder(program), prefix.path() / "share/looseends/data");
    EXPECT_EQ(app::DataRootsFor(program, "/build/data", "/source/data"),
              std::vector<fs::path>{prefix.path() / "share/looseends/data"});
}

TEST_F(DataLocationTest, ABuiltProgramReadsTheBuildFolders) {
    // A share/looseends/data folder without the project file is not an installed game.
    prefix.Write("share/looseends/data/readme.txt", "");
    const std::vector<fs::path> build{"/build/data", "/source/data"};
    EXPECT_EQ(app::DataRootsFor(prefix.path() / "bin/looseends", "/build/data", "/source/data"),
              build);
    EXPECT_EQ(app::DataRootsFor(prefix.path() / "app/looseends", "/build/data", "/source/data"),
              build);
    EXPECT_EQ(app::DataRootsFor(fs::path(), "/build/data", "/source/data"), build);

    // The variable replaces the second folder, while the build folder keeps its place in front.
    setenv("LE_DATA_DIR", "/elsewhere", 1);
    EXPECT_EQ(app::DataRootsFor(fs::path(), "/build/data", "/source/data"),
              (std::vector<fs::path>{"/build/data", "/elsewhere"}));
}

TEST(DataLocation, TheRunningProgramIsThisTest) {
    EXPECT_EQ(app::RunningExecutable().filename(), "test_app");
}
