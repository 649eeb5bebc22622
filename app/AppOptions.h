// The command line of the desktop game:
//   looseends [--data DIR]... [--windowed | --fullscreen] [--quit-after S] [--help] [--version]
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    std::vector<std::string> dataDirs;  // --data DIR (repeatable): the data roots, in order
    // --fullscreen / --windowed: how this run starts, over the remembered state
    std::optional<bool> fullscreen;
    // --quit-after S: close by itself after S seconds of real time (smoke tests)
    std::optional<double> quitAfter;
    bool help = false;     // --help, -h
    bool version = false;  // --version
};

// Parses the arguments (without the program name); on bad usage fills `error` and gives
// nothing. --help and --version stop the parse: the rest is not read.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);

extern const char* kAppUsage;  // the synopsis, printed with every usage error
extern const char* kAppHelp;   // what each option does, printed by --help after the synopsis

}  // namespace app
