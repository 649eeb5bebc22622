/*
 * Turns the runner's arguments into a RunOptions. ParseOptions walks the list once, converting
 * numbers through Number and checking each value's own range as it is read. Rules between options
 * wait until the loop is over, because options may come in any order. The first problem ends the
 * parse with a message and no result.
 */
#include "RunOptions.h"

#include <charconv>
#include <cstdio>

namespace runner {

// Written by hand, as is kHelp: an option added to ParseOptions has to be added to both texts too.
const char* kUsage =
    "usage: run [--data DIR] [--prefs DIR] [--seed N] [--screen WxH] [--dpi D] [--level N]\n"
    "           [--seconds S] [--input FILE] [--report FILE] [--screenshot FILE --at S]\n"
    "           [--autoplay [--stuck-after S] [--shots DIR]] [--monkey] [--help]\n";

// The defaults quoted here repeat the initial values in RunOptions, such as seed 1, 1280x720 and
// 10 seconds, and must change with them.
const char* kHelp =
    "Plays the game headless on a virtual clock at 60 frames per second.\n"
    "  --data DIR         the data folder in place of the source data/\n"
    "  --prefs DIR        preferences and analytics (default: a temporary folder, removed after)\n"
    "  --seed N           the random seed (default 1)\n"
    "  --screen WxH       the screen in pixels, 16 to 8192 a side (default 1280x720)\n"
    "  --dpi D            the display's dots per inch (default: the display does not say)\n"
    "  --level N          the level to start at, within the loadable levels\n"
    "  --seconds S        how long to play (default 10)\n"
    "  --input FILE       timed input to replay, JSON lines (engine/input/InputScript.h)\n"
    "  --report FILE      write what happened as JSON\n"
    "  --screenshot FILE  save a picture at --at S seconds\n"
    "  --autoplay         play the story from the start screen to the end of the credits,\n"
    "                     as a player would (--seconds does not apply)\n"
    "  --stuck-after S    the autoplay gives up after S seconds without an ending (default 120)\n"
    "  --shots DIR        the autoplay saves a picture of each sub-scene entered, a second in\n"
    "  --monkey           random taps, drags and swipes for --seconds at --seed; with\n"
    "                     --autoplay, for --seconds in each sub-scene before it is solved\n"
    "Exits 0 on a clean run, 1 when an error was logged, 2 on bad usage, 3 when the autoplay\n"
    "got stuck or did not reach the end.\n";

namespace {
// Accepts a text only when the whole of it is a number that fits T. from_chars ignores the locale
// and takes neither leading spaces nor a plus sign; the test on p refuses a rest, as in "10s". A
// minus sign passes for signed types, so callers check the range themselves.
template <class T>
bool Number(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

std::optional<RunOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    RunOptions o;
    // --at 0 and --stuck-after 120 equal the defaults, so the values alone cannot tell whether the
    // option was given.
    bool sawAt = false, sawStuckAfter = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it. On false the error is already set, so
        // callers just give up.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Returns before the rules between options, so help is shown even beside options that
            // do not go together.
            o.help = true;
            return o;
        } else if (a == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--prefs") {
            if (!value(o.prefsDir)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The comma operator sets the error first and then yields nullopt as the value
            // returned; the other checks use the same form.
            if (!Number(v, o.seed))
                return error = "--seed takes a whole number, got '" + v + "'", std::nullopt;
        } else if (a == "--screen") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2", which Number refuses. The limits are compared only after both halves were
            // read.
            size_t x = v.find('x');
            if (x == std::string::npos || !Number(v.substr(0, x), o.screenWidth) ||
                !Number(v.substr(x + 1), o.screenHeight) || o.screenWidth < 16 ||
                o.screenHeight < 16 || o.screenWidth > 8192 || o.screenHeight > 8192)
                return error =
                           "--screen takes WIDTHxHEIGHT in pixels (16 to 8192), got '" + v + "'",
                       std::nullopt;
        } else if (a == "--dpi") {
            if (!value(v)) return std::nullopt;
            float d = 0;
            if (!Number(v, d) || d <= 0)
                return error = "--dpi takes a positive number, got '" + v + "'", std::nullopt;
            o.dpi = d;
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            int l = 0;
            // Only the lower bound can be checked here. How many levels there are is known once
            // the story scene is loaded, so Run checks the upper one.
            if (!Number(v, l) || l < 0)
                return error = "--level takes a level number, 0 or more, got '" + v + "'",
                       std::nullopt;
            o.level = l;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            // A day at most: 86400 s at 60 frames per second is 5,184,000 frames, which fits the
            // int that Run counts them in.
            if (!Number(v, o.seconds) || o.seconds < 0 || o.seconds > 24 * 3600)
                return error = "--seconds takes a time in seconds, got '" + v + "'", std::nullopt;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return std::nullopt;
        } else if (a == "--report") {
            if (!value(o.reportFile)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--at") {
            if (!value(v)) return std::nullopt;
            if (!Number(v, o.screenshotAt) || o.screenshotAt < 0)
                return error = "--at takes a time in seconds, got '" + v + "'", std::nullopt;
            sawAt = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--shots") {
            if (!value(o.shotsDir)) return std::nullopt;
        } else if (a == "--monkey") {
            o.monkey = true;
        } else if (a == "--stuck-after") {
            if (!value(v)) return std::nullopt;
            if (!Number(v, o.stuckAfter) || o.stuckAfter <= 0)
                return error = "--stuck-after takes a time in seconds, got '" + v + "'",
                       std::nullopt;
            sawStuckAfter = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if ((o.autoplay || o.monkey) && !o.inputFile.empty())
        return error =
                   "--input goes with neither --autoplay nor --monkey: they make their own input",
               std::nullopt;
    if (!o.shotsDir.empty() && !o.autoplay)
        return error = "--shots goes with --autoplay", std::nullopt;
    if (sawStuckAfter && !o.autoplay)
        return error = "--stuck-after goes with --autoplay", std::nullopt;
    // The autoplay steps its own frames, and the picture is taken in the loop Run uses for plain
    // runs.
    if (o.autoplay && !o.screenshotFile.empty())
        return error = "--screenshot does not go with --autoplay", std::nullopt;
    if (sawAt && o.screenshotFile.empty())
        return error = "--at goes with --screenshot FILE", std::nullopt;
    // Equal times are allowed: with --seconds 10 --at 10 the picture comes from the last frame,
    // number 600.
    if (!o.screenshotFile.empty() && o.screenshotAt > o.seconds)
        return error = "--at is after the end of the run (--seconds)", std::nullopt;
    return o;
}

}  // namespace runner
