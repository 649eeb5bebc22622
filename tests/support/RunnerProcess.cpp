/*
 * Runs a program through the shell, waits for it to end, then gathers its exit code, JSON report
 * and printed text into one result.
 */
#include "RunnerProcess.h"

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace testsupport {

std::filesystem::path RunnerBinary() {
    if (const char* env = std::getenv("LE_RUN_BINARY"); env && *env) return env;
    // From /b/tests/prog the two parent steps lead to /b, giving /b/tools/run.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" /
           "run";
}

RunnerResult RunRunner(const std::string& args, const std::filesystem::path& reportFile) {
    const std::string log = reportFile.string() + ".log";
    const std::string command = "'" + RunnerBinary().string() + "' " + args + " --report '" +
                                reportFile.string() + "' > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    RunnerResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Parsing with exceptions off yields a discarded value for broken JSON, the same value a
    // missing report gets, so callers test one state.
    if (std::ifstream in(reportFile); in)
        r.report = nlohmann::json::parse(in, nullptr, false);
    else
        r.report = nlohmann::json(nlohmann::json::value_t::discarded);
    std::ifstream out(log, std::ios::binary);
    r.output.assign(std::istreambuf_iterator<char>(out), {});
    return r;
}

}  // namespace testsupport
