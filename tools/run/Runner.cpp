/*
 * Plays one headless run of the game and reports on it. Run first sets the process-wide state the
 * game reads (data roots, preferences folder, random seed, display hooks), then creates the
 * Runtime in a scope of its own and lets the autoplay, the monkey or a plain frame loop step it.
 * Listeners for log entries and story events fill a Report meanwhile. After the Runtime is gone
 * the exit code is settled and everything is written as JSON. The preferences folder must outlive
 * that step, since progress and analytics are read back from it.
 */
#include "Runner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include "autoplay/Autoplay.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MutedAudioDevice.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Display.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/PrefPath.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/camera/ScreenManager.h"
#include "game/core/GameScene.h"
#include "game/core/LaunchOptions.h"
#include "game/core/StoryEvents.h"
#include "monkey/MemoryWatch.h"
#include "monkey/Monkey.h"

namespace runner {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// Taken while the program's statics are made, before main: the start a player waits from.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

namespace {

// The virtual length of a frame. The loop does not wait for real time to pass, so 10 seconds of
// play are 600 steps, however long they take.
constexpr double kFrame = 1.0 / 60.0;

// Makes a new folder under the system's temporary one. create_directory gives false when the name
// already exists, so two runs cannot share a folder: the later one draws another number. After 100
// failures it throws, which Run turns into exit code 2.
fs::path FreshFolder() {
    std::random_device rd;
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / ("le-run-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) return p;
    }
    throw std::runtime_error("cannot make a temporary folder for the preferences");
}

// Everything the report says, gathered while the run goes on.
struct Report {
    // Made as arrays from the start, so that a run without entries writes [] and not null.
    Json subScenes = Json::array();
    Json endings = Json::array();
    Json errors = Json::array();
    Json warnings = Json::array();
    // Also tells the frame loop to stop trying once a picture was saved.
    bool screenshotTaken = false;
    double firstErrorAt = -1;  // virtual time of the first error, -1 without one
};

// Reads the analytics file back, one JSON value per line. If it cannot be opened, the first
// getline fails and the list stays empty.
Json AnalyticsEvents() {
    Json events = Json::array();
    std::ifstream in(engine::Analytics::file());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        try {
            events.push_back(Json::parse(line));
        } catch (const Json::parse_error&) {
            // A broken line is kept as an excerpt in its place, so the report shows it and the
            // lines after it are still read.
            events.push_back({{"unreadable", engine::Utf8::Excerpt(line, 200)}});
        }
    }
    return events;
}

// Per sub-scene: frames, the mean and dearest frame's main-thread CPU in milliseconds and
// as a share of the 16.7 ms of a 60 Hz frame, the mean draw calls.
Json FrameCostsJson(const std::vector<autoplay::FrameCost>& costs) {
    Json out = Json::array();
    for (const auto& c : costs) {
        // Without frames there is no mean, and the divisions below would be by zero.
        if (c.frames == 0) continue;
        const double mean = c.cpuSeconds / c.frames;
        // Example: 30 frames that took 0.15 s of CPU have a mean of 0.005 s, written as 5 ms and
        // 30 percent of the frame's budget.
        out.push_back({{"subScene", c.subScene},
                       {"frames", c.frames},
                       {"meanCpuMs", mean * 1e3},
                       {"maxCpuMs", c.maxCpuSeconds * 1e3},
                       {"budgetPercent", 100 * mean / kFrame},
                       {"drawCallsPerFrame", static_cast<double>(c.drawCalls) / c.frames},
                       {"overBudget", c.overBudget}});
    }
    return out;
}

Json SlowFramesJson(const std::vector<autoplay::SlowFrame>& frames) {
    Json out = Json::array();
    for (const auto& f : frames)
        out.push_back({{"subScene", f.subScene}, {"time", f.time}, {"cpuMs", f.cpuSeconds * 1e3}});
    return out;
}

}  // namespace

// Gives the process's exit code: 0 for a clean run, 1 for logged errors or an unwritable report, 2
// for an unusable preferences folder or level, 3 for an unfinished autoplay.
int Run(const RunOptions& o) {
    Report report;
    // The listener holds references to locals of this function, so each return below has to remove
    // it first. It is added before anything else, so that errors during setup are caught as well.
    int logListener = engine::Log::AddListener([&](const engine::LogEntry& e) {
        // A message may quote bytes that are not UTF-8, which JSON cannot hold.
        if (e.level == engine::LogLevel::Error) {
            // When the first went wrong, so that the same seed can be replayed to just before.
            if (report.errors.empty()) report.firstErrorAt = engine::Time::time();
            // Added after the test for an empty list above; the other way round, firstErrorAt
            // would never be set.
            report.errors.push_back(engine::Utf8::Escape(e.message));
        }
        if (e.level == engine::LogLevel::Warning)
            report.warnings.push_back(engine::Utf8::Escape(e.message));
    });

    // The environment variable goes before the built-in path, and an empty one counts as unset.
    // --data replaces only the second root, the source data.
    const char* buildData = std::getenv("LE_BUILD_DATA_DIR");
    fs::path sourceData = o.dataDir.empty() ? fs::path(LE_SOURCE_DATA_DIR) : fs::path(o.dataDir);
    engine::DataPaths::SetRoots(
        {buildData && *buildData ? fs::path(buildData) : fs::path(LE_BUILD_DATA_DIR), sourceData});
    engine::ProjectSettings::Reload();

    // A folder of its own unless one is given; it is removed when the run ends.
    const bool temporaryPrefs = o.prefsDir.empty();
    fs::path prefs;
    try {
        prefs = temporaryPrefs ? FreshFolder() : fs::path(o.prefsDir);
        fs::create_directories(prefs);
    } catch (const std::exception& e) {
        engine::Log::RemoveListener(logListener);
        std::string where = temporaryPrefs ? "a temporary folder" : "'" + o.prefsDir + "'";
        std::fprintf(stderr, "run: cannot use %s for the preferences: %s\n", where.c_str(),
                     e.what());
        return 2;
    }
    // Leaves a folder given by --prefs alone. The error code overload keeps a failed removal from
    // throwing, so cleaning up cannot change the result of the run.
    auto removeTemporaryPrefs = [&] {
        std::error_code ec;
        if (temporaryPrefs) fs::remove_all(prefs, ec);
    };
    // All three go to the same folder and are set before the Runtime exists. With a fresh folder
    // the run therefore starts without stored progress.
    engine::PrefPath::SetOverride(prefs);
    engine::PlayerPrefs::UseFolder(prefs);
    engine::Analytics::UseFolder(prefs);
    // A headless run never opens a browser.
    engine::Platform::SetUrlOpener([](const std::string& url, std::string&) {
        // Logged as Info, which the listener puts in neither list, so a link the game opens does
        // not make the run fail.
        engine::Log::Info("run: would open " + url);
        return true;
    });
    // Seeded before the Runtime is made and a scene is loaded, so random draws made while loading
    // repeat with the seed too.
    engine::Random::InitState(o.seed);
    game::LaunchOptions::level() = o.level;

    // The real GLES3 renderer only when a picture is asked for (SDL's offscreen driver).
    std::unique_ptr<engine::Window> window;
    if (!o.screenshotFile.empty() || !o.shotsDir.empty()) {
        // The last argument, 0, leaves a driver already chosen in the environment in place. It has
        // to be set before the window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::WindowSettings ws;
        ws.width = o.screenWidth;
        ws.height = o.screenHeight;
        ws.hidden = true;
        // Waiting for a display's refresh would tie the virtual clock to real time.
        ws.vsync = false;
        window = std::make_unique<engine::Window>(ws);
    }
    // The hooks answer with the requested size whether or not there is a window. They hold copies,
    // so they do not depend on this function's locals.
    engine::PixelSize screen{o.screenWidth, o.screenHeight};
    engine::DisplayHooks hooks;
    hooks.windowSize = [screen] { return screen; };
    hooks.displayResolution = [screen] { return screen; };
    hooks.isFullScreen = [] { return false; };
    engine::Display::SetHooks(hooks);
    // --dpi stands in for the device's display; without it the run has none to report, as
    // on a desktop whose display does not tell.
    std::optional<float> dpi = o.dpi;
    game::ScreenManager::SetPlatformDpiSource([dpi] { return dpi; });

    int exitCode = 0;
    autoplay::AutoplayResult autoplayResult;
    monkey::MonkeyResult monkeyResult;
    // Declared outside the Runtime's scope, like the results above, because the report reads it
    // after the Runtime is gone.
    monkey::MemoryWatch memory;
    double wallSeconds = 0;
    int levelCount = -1;  // the loadable levels, once the story scene is loaded
    // False until the levels have been counted. With 12 levels, 0 to 11 are valid and --level 12
    // is beyond them.
    auto levelBeyondRange = [&] { return o.level && levelCount >= 0 && *o.level >= levelCount; };
    {
        engine::Runtime runtime;
        // Without a window the renderer gets a headless backend of the same size as the display
        // hooks report, before the first scene is loaded.
        if (!window)
            runtime.GetOrAddSystem<engine::RenderSystem>(
                std::make_unique<engine::HeadlessBackend>(screen));
        engine::AudioSystem::current().UseDevice(std::make_unique<engine::MutedAudioDevice>());
        engine::InputSystem::current().SetMousePresent(true);

        auto entered =
            game::StoryEvents::OnSubSceneEntered().Add([&](const std::string& name, int level) {
                report.subScenes.push_back(
                    {{"name", name}, {"level", level}, {"time", engine::Time::time()}});
            });
        auto ended = game::StoryEvents::OnEndingTaken().Add(
            [&](const std::string& from, const std::string& ending) {
                report.endings.push_back(
                    {{"subScene", from}, {"ending", ending}, {"time", engine::Time::time()}});
            });

        // --level is checked against the story once its scene is loaded, before the start
        // screen jumps: out of range, the start screen is left its own start (which stores
        // nothing new) and the run stops after that frame.
        auto levelCheck = engine::SceneManager::OnSceneLoaded().Add([&](engine::Scene*) {
            game::GameScene* story = game::GameScene::instance();
            // Does nothing without --level, after the first count, or while the loaded scene has
            // no story with levels, as can be the case for scenes loaded before it.
            if (!o.level || levelCount >= 0 || !story || story->loadableScenes.empty()) return;
            levelCount = static_cast<int>(story->loadableScenes.size());
            // Only the game's copy is cleared. The options keep the number, so levelBeyondRange
            // still sees it and the loop can stop.
            if (*o.level >= levelCount) game::LaunchOptions::level().reset();
        });

        std::unique_ptr<engine::InputPlayer> player;
        // Started after the Runtime is made but before the first scene loads, so wallSeconds
        // includes loading. The autoplay's own start times count from kProgramStart instead.
        const auto wallStart = std::chrono::steady_clock::now();
        try {
            // Inside the try, so an exception from a script that cannot be loaded becomes a logged
            // error and the report is still written.
            if (!o.inputFile.empty())
                player =
                    std::make_unique<engine::InputPlayer>(engine::InputScript::Load(o.inputFile));
            const auto& settings = engine::ProjectSettings::Get();
            if (settings.firstScene.empty())
                throw engine::Error("project.json names no \"firstScene\"");
            engine::SceneManager::LoadScene(settings.firstScene);

            if (o.autoplay) {
                // Hides the project settings of the same name within this block.
                autoplay::AutoplaySettings settings;
                settings.stuckAfter = o.stuckAfter;
                // The game reads taps and swipes in pixels; the solvers' are for 640 × 360.
                settings.pixelScale = static_cast<float>(o.screenHeight) / 360.0f;
                settings.shotsDir = o.shotsDir;
                settings.startedAt = kProgramStart;
                if (o.monkey) {
                    settings.monkeySeconds = o.seconds;
                    settings.seed = o.seed;
                    settings.screenWidth = o.screenWidth;
                    settings.screenHeight = o.screenHeight;
                    settings.memory = &memory;
                }
                autoplayResult = autoplay::PlayStory(runtime, settings);
            } else if (o.monkey) {
                monkeyResult = monkey::Play(
                    runtime, {o.seconds, o.seed, o.screenWidth, o.screenHeight, &memory});
            }
            // The last reading is taken while the game is still loaded; after Shutdown it would
            // show memory already given back.
            if (o.monkey) memory.Finish(engine::Time::time());
            // The autoplay and the monkey have stepped their own frames by now, which leaves none
            // for the loop. Rounding, rather than cutting off, keeps a quotient such as 5.9999999
            // from losing a frame.
            int frames =
                o.autoplay || o.monkey ? 0 : static_cast<int>(std::llround(o.seconds / kFrame));
            // Frame i ends at i / 60 s. Multiplying instead of adding up kFrame keeps rounding
            // errors from growing over a long run.
            for (int i = 1; i <= frames; ++i) {
                // Input due by the end of this frame is handed over before the step, so that the
                // step can act on it.
                if (player) player->PushDue(i * kFrame);
                runtime.StepFrame(static_cast<float>(kFrame));
                // Stops after the frame in which the story scene was loaded and its levels
                // counted.
                if (levelBeyondRange()) break;
                // The first frame that ends at or after --at: 0.5 s is frame 30, and --at 0 is
                // frame 1. The 1e-9 makes up for a product that falls a hair short of the time
                // asked for. If saving fails, the next frame tries again.
                if (window && !report.screenshotTaken && i * kFrame + 1e-9 >= o.screenshotAt) {
                    report.screenshotTaken =
                        engine::RenderSystem::current().SaveScreenshot(o.screenshotFile);
                }
            }
        } catch (const std::exception& e) {
            // Goes through the log so that the listener records it; that puts it in the report and
            // makes the exit code 1.
            engine::Log::Error(e.what());
        }
        wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // These three listeners also refer to locals of this function and must not stay registered
        // after it returns.
        game::StoryEvents::OnSubSceneEntered().Remove(entered);
        game::StoryEvents::OnEndingTaken().Remove(ended);
        engine::SceneManager::OnSceneLoaded().Remove(levelCheck);
        // The log listener is still in place here, so errors logged during the shutdown count for
        // the exit code and the report.
        runtime.Shutdown();
    }
    engine::Display::SetHooks({});
    game::ScreenManager::SetPlatformDpiSource({});

    // Treated as bad usage: it ends with the usage text and no report file, even if errors were
    // logged on the way.
    if (levelBeyondRange()) {
        engine::Log::RemoveListener(logListener);
        game::LaunchOptions::level().reset();
        removeTemporaryPrefs();
        std::fprintf(stderr, "run: --level %d is beyond the loadable levels, 0 to %d\n%s", *o.level,
                     levelCount - 1, kUsage);
        return 2;
    }
    // Settled after the shutdown. An unfinished autoplay replaces this 1 with 3 below, so 3 may
    // also mean that errors were logged.
    if (!report.errors.empty()) exitCode = 1;
    const long peakKiB = monkey::PeakMemoryKiB();
    if (o.autoplay) {
        if (autoplayResult.finished)
            std::printf(
                "autoplay: the story played to the end of the credits in %.1f s of play, "
                "%.1f s on the clock; peak memory %ld MiB\n",
                autoplayResult.seconds, wallSeconds, peakKiB / 1024);
        else
            std::fprintf(stderr, "run: autoplay %s\n", autoplayResult.message.c_str());
        if (!autoplayResult.finished) exitCode = 3;
    }
    if (o.monkey && !o.autoplay)
        std::printf(
            "monkey: %d gestures in %.0f s of play at seed %llu, %.1f s on the clock; "
            "%zu errors logged; peak memory %ld MiB\n",
            monkeyResult.gestures, o.seconds, o.seed, wallSeconds, report.errors.size(),
            peakKiB / 1024);
    // settled() is false when the play was too short for a first reading, and there is then no
    // growth to print.
    if (o.monkey && memory.settled())
        std::printf(
            "monkey: resident memory %.1f MiB at %.0f s, %.1f MiB at the end (%.0f s), "
            "%+.1f MiB\n",
            memory.settledKiB() / 1024.0, memory.settledAt(), memory.endKiB() / 1024.0,
            memory.endAt(), memory.growthKiB() / 1024.0);
    // Built while the preferences folder still exists, since progress and analytics come from it.
    // HasKey tells a stored progress of 0 from none at all, which is written as null.
    Json out = {
        {"seconds", o.autoplay ? autoplayResult.seconds : o.seconds},
        {"seed", o.seed},
        {"screen", {o.screenWidth, o.screenHeight}},
        {"subScenesEntered", report.subScenes},
        {"endingsTaken", report.endings},
        {"progress", engine::PlayerPrefs::HasKey("levelProgress")
                         ? Json(engine::PlayerPrefs::GetInt("levelProgress"))
                         : Json()},
        {"analytics", AnalyticsEvents()},
        {"errors", report.errors},
        {"firstErrorAt", report.firstErrorAt >= 0 ? Json(report.firstErrorAt) : Json()},
        {"warnings", report.warnings},
        // Null when the folder was a temporary one: it is gone when the report is read.
        {"prefs", temporaryPrefs ? Json() : Json(engine::Utf8::Escape(prefs.string()))},
    };
    out["peakMemoryKiB"] = peakKiB;
    // Resident memory once the play passed its first minute and at its end: flat for a soak
    // without leaks. Null when the play was shorter.
    if (o.monkey)
        out["memory"] = memory.settled() ? Json{{"settledAt", memory.settledAt()},
                                                {"settledKiB", memory.settledKiB()},
                                                {"endAt", memory.endAt()},
                                                {"endKiB", memory.endKiB()},
                                                {"growthKiB", memory.growthKiB()}}
                                         : Json();
    out["wallSeconds"] = wallSeconds;
    // The "autoplay", "monkey", "memory" and "screenshot" keys appear only when the matching
    // option was given, so a reader must allow for their absence.
    if (o.autoplay)
        out["autoplay"] = {
            {"finished", autoplayResult.finished},
            {"stuckIn", autoplayResult.stuckIn.empty() ? Json() : Json(autoplayResult.stuckIn)},
            {"message", autoplayResult.message},
            {"seconds", autoplayResult.seconds},
            {"storyLoadSeconds", autoplayResult.storyLoadSeconds},
            {"startToInteractiveSeconds", autoplayResult.startToInteractiveSeconds},
            {"frameCosts", FrameCostsJson(autoplayResult.frameCosts)},
            {"slowFrames", SlowFramesJson(autoplayResult.slowFrames)},
            {"monkeyGestures", autoplayResult.monkeyGestures}};
    if (o.monkey && !o.autoplay)
        out["monkey"] = {{"gestures", monkeyResult.gestures},
                         {"lastGesture", monkeyResult.lastGesture}};
    // Null here means a picture was asked for but none was saved.
    if (!o.screenshotFile.empty())
        out["screenshot"] = report.screenshotTaken ? Json(o.screenshotFile) : Json();
    engine::Log::RemoveListener(logListener);
    // From here on only `out` is used; what the folder held has been copied into it.
    removeTemporaryPrefs();
    if (!o.reportFile.empty()) {
        std::ofstream f(o.reportFile, std::ios::binary | std::ios::trunc);
        // An unwritable report gives 1 whatever the run's own code was, 3 included, since whoever
        // asked for the file will not find its contents.
        if (!f) {
            std::fprintf(stderr, "run: cannot write the report '%s'\n", o.reportFile.c_str());
            return 1;
        }
        // Every text was made valid above; should one slip through, it is written with
        // replacement characters rather than losing the report.
        f << out.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    }
    return exitCode;
}

}  // namespace runner
