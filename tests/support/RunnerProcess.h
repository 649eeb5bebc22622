// The headless runner (tools/run) started as its own process by the tests that play the
// whole game, with its report read back.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace testsupport {

// The runner built beside the tests: <build>/tools/run next to <build>/tests/<program>.
// LE_RUN_BINARY names another one.
std::filesystem::path RunnerBinary();

struct RunnerResult {
    int exitCode = -1;      // -1 when it did not exit by itself (a crash)
    nlohmann::json report;  // discarded when it wrote none or an unreadable one
    std::string output;     // what it printed, both streams
};

// Runs the runner with `args` (already quoted for the shell), its report going to
// `reportFile` and its output to `reportFile`.log.
RunnerResult RunRunner(const std::string& args, const std::filesystem::path& reportFile);

}  // namespace testsupport
