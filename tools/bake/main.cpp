// bake: turns the sources under content/ into game data.
//   bake --content DIR --out DIR [--only atlases|sounds] [--force] [--quiet]
// Exit 0 when everything baked, 1 when a source could not be baked, 2 on bad usage.
#include <cstring>
#include <iostream>
#include <string>

#include "tools/bake/Bake.h"
#include "tools/bake/ContentHash.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr
        << "bake: " << problem << "\n"
        << "usage: bake --content DIR --out DIR [--only atlases|sounds] [--force] [--quiet]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bake::BakeOptions options;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--content" || arg == "--out" || arg == "--only") {
            const char* v = value();
            if (!v) return Usage(arg + " needs a value");
            if (arg == "--content")
                options.content = v;
            else if (arg == "--out")
                options.out = v;
            else if (std::strcmp(v, "atlases") == 0)
                options.sounds = false;
            else if (std::strcmp(v, "sounds") == 0)
                options.atlases = false;
            else
                return Usage(std::string("--only takes atlases or sounds, not \"") + v + "\"");
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage("turns content sources into game data");
            return 0;
        } else {
            return Usage("unknown option \"" + arg + "\"");
        }
    }
    if (options.content.empty()) return Usage("--content is required");
    if (options.out.empty()) return Usage("--out is required");
    options.fingerprint = bake::ToolFingerprint(argv[0]);

    bake::BakeReport report;
    try {
        report = bake::Bake(options);
    } catch (const std::invalid_argument& e) {
        return Usage(e.what());
    } catch (const std::exception& e) {
        std::cerr << "bake: error: " << e.what() << "\n";
        return 1;
    }
    for (const auto& line : report.baked) {
        if (!quiet) std::cout << "bake: baked " << line << "\n";
    }
    for (const auto& line : report.removed) {
        if (!quiet) std::cout << "bake: removed " << line << " (its source is gone)\n";
    }
    if (!quiet && report.baked.empty() && report.errors.empty()) {
        std::cout << "bake: " << report.upToDate.size() << " outputs up to date\n";
    }
    for (const auto& line : report.warnings) std::cerr << "bake: warning: " << line << "\n";
    for (const auto& line : report.errors) std::cerr << "bake: error: " << line << "\n";
    return report.errors.empty() ? 0 : 1;
}
