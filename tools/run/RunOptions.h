// The command line of tools/run, the headless runner. Stable: tests and tooling rely on it.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct RunOptions {
    std::string dataDir;   // --data DIR: replaces the source data folder
    std::string prefsDir;  // --prefs DIR: preferences and analytics (default: a fresh temp folder)
    unsigned long long seed = 1;                 // --seed N
    int screenWidth = 1280, screenHeight = 720;  // --screen WxH
    std::optional<float> dpi;                    // --dpi D
    std::optional<int> level;                    // --level N
    double seconds = 10;         // --seconds S of virtual time at 60 frames per second
    std::string inputFile;       // --input FILE
    std::string reportFile;      // --report FILE
    std::string screenshotFile;  // --screenshot FILE
    double screenshotAt = 0;     // --at S
    bool autoplay = false;       // --autoplay: play the story to the end of the credits
    double stuckAfter = 120;     // --stuck-after S: the autoplay gives up after S without an ending
    std::string shotsDir;        // --shots DIR: the autoplay saves a picture of each sub-scene
    bool monkey = false;         // --monkey: random gestures for --seconds
    bool help = false;           // --help (or -h): print the usage, run nothing
};

// Parses the arguments; on bad usage fills `error` and gives nothing. --help stops the
// parse: the rest is not read.
std::optional<RunOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* kUsage;  // the synopsis, printed with every usage error
extern const char* kHelp;   // what each option does, printed by --help after the synopsis

}  // namespace runner
