// run: the headless runner. Plays the game on a virtual clock with scripted input and
// writes a report; see tools/run/RunOptions.h for the command line.
// Exits 0 on a clean run, 1 when an error was logged, 2 on bad usage.
#include <cstdio>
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
    if (!options->inputFile.empty() && !std::ifstream(options->inputFile)) {
        std::fprintf(stderr, "run: cannot read the input file '%s'\n", options->inputFile.c_str());
        return 2;
    }
    return runner::Run(*options);
}
