// The desktop game: opens the window, runs the engine on the game's data and loads the
// scene that data/project.json names first. The command line is in AppOptions.h.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>
#include "AppOptions.h"
#include "DataLocation.h"
#include "WindowPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefPath.h"
#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

namespace {

// Sleeps what is left of the frame when the target frame rate asks for fewer frames than
// the display's vsync gives (or when there is no vsync, as under the offscreen driver).
class FrameLimiter {
public:
    void Wait(int targetFrameRate) {
        using clock = std::chrono::steady_clock;
        if (targetFrameRate <= 0) {
            last_ = clock::now();
            return;
        }
        auto frame = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(1.0 / targetFrameRate));
        auto next = last_ + frame;
        auto now = clock::now();
        if (now < next) std::this_thread::sleep_until(next);
        // A long stall does not make the following frames rush to catch up.
        last_ = std::max(next, now - frame);
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

constexpr int kNoDisplayExit = 3;

// The baked icon (content/drawings/icon); a build without it keeps the desktop's default.
void SetWindowIcon(engine::Window& window) {
    auto png = engine::DataPaths::Resolve("atlases/icon.png");
    if (!png) {
        engine::Log::Warning("no window icon: atlases/icon.png is in none of the data folders");
        return;
    }
    try {
        window.SetIcon(engine::Image::LoadPng(png->string()));
    } catch (const engine::Error& e) {
        engine::Log::Warning(std::string("no window icon: ") + e.what());
    }
}

std::string CommitText() {
    std::string commit = engine::Resources::TryLoadText("commit").value_or("unknown");
    while (!commit.empty() && (commit.back() == '\n' || commit.back() == '\r')) commit.pop_back();
    return commit.empty() ? "unknown" : commit;
}

// This run's log beside the console, in the preferences folder, for a player to send.
std::unique_ptr<engine::LogFile> OpenLogFile() {
    try {
        return std::make_unique<engine::LogFile>(engine::PrefPath::Get() / "logs");
    } catch (const engine::Error& e) {
        engine::Log::Warning(std::string("no log file for this run: ") + e.what());
        return nullptr;
    }
}

int Run(const app::AppOptions& options) {
    const engine::ProjectSettings& settings = engine::ProjectSettings::Get();
    if (settings.firstScene.empty())
        throw engine::Error("data/project.json names no \"firstScene\" to start with");

    app::WindowState remembered = app::LoadWindowState();
    bool fullscreen = options.fullscreen.value_or(remembered.fullscreen);
    // The window first: the runtime's systems draw into it and must go before it does.
    engine::Window window({.title = "Loose Ends",
                           .width = remembered.width,
                           .height = remembered.height,
                           .resizable = true,
                           .fullscreen = fullscreen});
    SetWindowIcon(window);
    window.EnableFullscreenShortcuts(true);
    // The windowed size is what the next run opens with, whatever full screen did since.
    window.OnResized().Add([&](engine::PixelSize) {
        if (!window.fullscreen()) {
            engine::PixelSize size = window.size();
            remembered.width = size.width;
            remembered.height = size.height;
        }
    });
    window.OnFullscreenToggled().Add([&](bool now) {
        remembered.fullscreen = now;
        app::SaveWindowState(remembered);
    });
    engine::Runtime runtime(std::make_unique<engine::SystemClock>());
    engine::InputSystem::current().UseSdl();
    engine::AudioSystem::current().OpenDefaultDevice();
    engine::RenderSystem::current();
    window.OnPause().Add([&](bool paused) { runtime.SetPaused(paused); });

    engine::SceneManager::LoadScene(settings.firstScene);

    // LE_RECORD_INPUT=FILE records the play as timed input that tools/run replays.
    std::unique_ptr<engine::InputRecorder> recorder;
    if (const char* path = std::getenv("LE_RECORD_INPUT"); path && *path) {
        recorder = std::make_unique<engine::InputRecorder>(path);
        engine::Log::Info(std::string("recording input to ") + path);
    }

    using clock = std::chrono::steady_clock;
    const clock::time_point started = clock::now();
    FrameLimiter limiter;
    while (engine::EventPump::Pump()) {
        if (options.quitAfter &&
            std::chrono::duration<double>(clock::now() - started).count() >= *options.quitAfter)
            engine::Platform::Quit();
        window.DispatchNotifications();
        if (window.paused()) {
            // Nothing moves and nothing is drawn in the background.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        runtime.RunFrame();
        if (recorder)
            recorder->Record(engine::Time::realtimeSinceStartup(),
                             engine::InputSystem::current().arrivedEvents());
        limiter.Wait(engine::Time::targetFrameRate());
    }
    remembered.fullscreen = window.fullscreen();
    app::SaveWindowState(remembered);
    runtime.Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseAppOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "looseends: %s\n%s", error.c_str(), app::kAppUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(app::kAppUsage, stdout);
        std::fputs(app::kAppHelp, stdout);
        return 0;
    }
    if (options->dataDirs.empty())
        engine::DataPaths::SetRoots(
            app::DataRootsFor(app::RunningExecutable(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR));
    else
        engine::DataPaths::SetRoots({options->dataDirs.begin(), options->dataDirs.end()});
    if (options->version) {
        std::printf("looseends %s (commit %s)\n", engine::Platform::applicationVersion().c_str(),
                    CommitText().c_str());
        return 0;
    }
    std::unique_ptr<engine::LogFile> logFile = OpenLogFile();
    try {
        return Run(*options);
    } catch (const engine::NoDisplayError& e) {
        std::fprintf(stderr, "looseends: %s; scripts/run plays the game headless\n", e.what());
        return kNoDisplayExit;
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
}
