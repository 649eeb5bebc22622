/*
 * Sets up a test's surroundings: the data roots, with the project settings reloaded from them, and
 * a randomly named folder that takes preferences and analytics for as long as its owner lives.
 */
#include "support/EngineTest.h"

#include <fstream>
#include <random>
#include "engine/analytics/Analytics.h"
#include "engine/data/DataPaths.h"
#include "engine/platform/PrefPath.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/data/ProjectSettings.h"

namespace testsupport {
namespace fs = std::filesystem;

void UseBuildData() {
    engine::DataPaths::UseDefaultRoots(LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR);
    engine::ProjectSettings::Reload();
}

TempDir::TempDir() {
    std::random_device rd;
    // create_directory gives false for a name already taken as well as for an error, so either one
    // draws a new number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() / ("le-test-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    // With an error code remove_all does not throw, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path TempDir::Write(const std::string& relative, const std::string& content) const {
    fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
    return p;
}

PrefsSandbox::PrefsSandbox() {
    engine::PrefPath::SetOverride(dir_.path());
    engine::PlayerPrefs::UseFolder(dir_.path());
    engine::Analytics::Reset();
    engine::Analytics::UseFolder(dir_.path());
}

// This body runs before dir_ is destroyed, so analytics is reset while its folder still exists.
PrefsSandbox::~PrefsSandbox() {
    engine::Analytics::Reset();
    engine::PrefPath::SetOverride({});
}

fs::path OutputDir() {
    fs::path p(LE_TEST_OUTPUT_DIR);
    fs::create_directories(p);
    return p;
}

}  // namespace testsupport
