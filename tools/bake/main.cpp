// bake: turns the sources under content/ into game data.
//   bake --content DIR --out DIR [--only atlases|figures|puppets|sounds|speech] [--strings CSV] [--force] [--quiet]
//   bake --content DIR --contact-sheet FILE [--animation NAME] [--scale S]
// Exit 0 when everything baked, 1 when a source could not be baked, 2 on bad usage.
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/bake/Bake.h"
#include "tools/bake/ContactSheet.h"
#include "tools/bake/ContentHash.h"

namespace {

// Prints the problem and the synopsis to stderr and hands back 2, so a caller can write `return
// Usage(...)` and end with the exit code for bad usage in one step.
int Usage(const std::string& problem) {
    std::cerr << "bake: " << problem << "\n"
              << "usage: bake --content DIR --out DIR [--only atlases|figures|puppets|sounds|speech] [--strings CSV] [--force] "
                 "[--quiet]\n"
              << "       bake --content DIR --contact-sheet FILE [--animation NAME] [--scale S]\n";
    return 2;
}

// Runs in place of a bake. An exception thrown while the sheet is made ends here as a message and
// exit code 1.
int ContactSheet(const bake::ContactSheetOptions& options) {
    try {
        const int pictures = bake::WriteContactSheet(options);
        std::cout << "bake: wrote " << options.file.string() << " (" << pictures << " pictures)\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "bake: error: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bake::BakeOptions options;
    bake::ContactSheetOptions sheet;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances i as it hands out the value, so the loop does not read that value again as an
        // option. Null means the option was the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--content" || arg == "--out" || arg == "--only" || arg == "--contact-sheet" ||
            arg == "--strings" ||
            arg == "--animation" || arg == "--scale") {
            const char* v = value();
            if (!v) return Usage(arg + " needs a value");
            const std::string text = v;
            if (arg == "--content") {
                options.content = v;
            } else if (arg == "--out") {
                options.out = v;
            } else if (arg == "--strings") {
                options.strings = v;
            } else if (arg == "--contact-sheet") {
                sheet.file = v;
            } else if (arg == "--animation") {
                sheet.animation = v;
            } else if (arg == "--scale") {
                char* end = nullptr;
                sheet.scale = std::strtod(v, &end);
                // strtod stops at the first character it cannot read, so "1.5x" leaves end at the
                // x and is refused. An empty text reads as 0 and fails the range test. That test
                // is a negated "inside the range" because comparisons with NaN are false, so "nan"
                // is refused as well.
                if (*end != '\0' || !(sheet.scale >= 0.1 && sheet.scale <= 2)) {
                    return Usage("--scale takes a number from 0.1 to 2, not \"" + text + "\"");
                }
            } else if (text == "atlases" || text == "figures" || text == "puppets" ||
                       text == "sounds" || text == "speech") {
                // Sets all five flags, so a single kind is left on and a later --only replaces an
                // earlier one.
                options.atlases = text == "atlases";
                options.figures = text == "figures";
                options.puppets = text == "puppets";
                options.sounds = text == "sounds";
                options.speech = text == "speech";
            } else {
                return Usage("--only takes atlases, figures, puppets, sounds or speech, not \"" + text + "\"");
            }
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help reuses the usage text but drops its 2 and reports success.
            Usage("turns content sources into game data");
            return 0;
        } else {
            return Usage("unknown option \"" + arg + "\"");
        }
    }
    if (options.content.empty()) return Usage("--content is required");
    // A contact sheet needs no --out and bakes nothing, so it branches off before the checks that
    // hold for a bake alone.
    if (!sheet.file.empty()) {
        sheet.content = options.content;
        return ContactSheet(sheet);
    }
    if (!sheet.animation.empty() || sheet.scale != bake::ContactSheetOptions{}.scale) {
        return Usage("--animation and --scale go with --contact-sheet");
    }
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
    // The count is printed only when nothing was baked and nothing failed, so it never stands
    // beside an error. --quiet does not silence the warnings and errors below.
    if (!quiet && report.baked.empty() && report.errors.empty()) {
        std::cout << "bake: " << report.upToDate.size() << " outputs up to date\n";
    }
    for (const auto& line : report.warnings) std::cerr << "bake: warning: " << line << "\n";
    for (const auto& line : report.errors) std::cerr << "bake: error: " << line << "\n";
    return report.errors.empty() ? 0 : 1;
}
