// run: the headless runner. Plays the game on a virtual clock with scripted input and
// writes a report; see tools/run/RunOptions.h for the command line.
// Exits 0 on a clean run (and after --help), 1 when an error was logged, 2 on bad usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "RunOptions.h"
#include "Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = runner::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "run: %s\n%s", error.c_str(), runner::kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(runner::kUsage, stdout);
        std::fputs(runner::kHelp, stdout);
        return 0;
    }
    if (!options->inputFile.empty()) {
        // A folder opens as a stream on Linux and reads as nothing: ask what it is first.
        std::error_code ec;
        if (std::filesystem::is_directory(options->inputFile, ec)) {
            std::fprintf(stderr, "run: the input file '%s' is a folder\n%s",
                         options->inputFile.c_str(), runner::kUsage);
            return 2;
        }
        if (!std::ifstream(options->inputFile)) {
            std::fprintf(stderr, "run: cannot read the input file '%s'\n%s",
                         options->inputFile.c_str(), runner::kUsage);
            return 2;
        }
    }
    return runner::Run(*options);
}
