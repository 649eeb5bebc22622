/*
 * Reads the arguments once from left to right into an AppOptions that starts at its defaults, and
 * holds the two texts for the caller to print. The first fault ends the pass with `error` filled
 * and an empty result, so options read before it are dropped. No option is acted on here, and a
 * data folder is not checked for existence.
 */
#include "AppOptions.h"

#include <charconv>

namespace app {

const char* kAppUsage =
    "usage: looseends [--data DIR]... [--windowed | --fullscreen] [--quit-after S]\n"
    "                 [--help] [--version]\n";

const char* kAppHelp =
    "Plays Loose Ends in a window.\n"
    "  --data DIR       a data folder in place of the installed (or built) data; repeat to\n"
    "                   search several, the first first\n"
    "  --windowed       start in a window, whatever the last run left\n"
    "  --fullscreen     start full screen, whatever the last run left\n"
    "  --quit-after S   close the game by itself after S seconds\n"
    "  --version        print the version and the build's commit\n"
    "F11 or Alt+Enter switch full screen. The log of the last runs is in the preferences\n"
    "folder (logs/looseends.log). Exits 0 when closed, 1 on an error, 2 on bad usage,\n"
    "3 when there is no display (scripts/run plays the game headless).\n";

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value so the loop's own step passes it, while `a` still refers to the
        // option for messages. The next argument is taken whatever it looks like: `--data
        // --windowed` makes "--windowed" a folder.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
            return o;
        } else if (a == "--version") {
            o.version = true;
            return o;
        } else if (a == "--data") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (v->empty()) return error = "--data needs a folder, got ''", std::nullopt;
            o.dataDirs.push_back(*v);
        } else if (a == "--windowed" || a == "--fullscreen") {
            bool full = a == "--fullscreen";
            // Repeating the same switch is accepted; only the opposite one fails.
            if (o.fullscreen && *o.fullscreen != full)
                return error = "--windowed and --fullscreen exclude each other", std::nullopt;
            o.fullscreen = full;
        } else if (a == "--quit-after") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            double s = 0;
            const char* end = v->data() + v->size();
            auto [p, ec] = std::from_chars(v->data(), end, s);
            // `p != end` rejects trailing text such as "5s", where parsing stops at the s. `!(s >
            // 0)` also catches NaN, which `s <= 0` would let through, and the limit of 86400 stops
            // "inf".
            if (ec != std::errc() || p != end || !(s > 0) || s > 24 * 3600)
                return error = "--quit-after takes a time in seconds above 0, got '" + *v + "'",
                       std::nullopt;
            o.quitAfter = s;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
