// The desktop game: opens the window, runs the engine on the game's data and loads the
// scene that data/project.json names first.
//   looseends [--data DIR]...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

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
        auto frame = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        auto next = last_ + frame;
        auto now = clock::now();
        if (now < next) std::this_thread::sleep_until(next);
        // A long stall does not make the following frames rush to catch up.
        last_ = std::max(next, now - frame);
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

int Run() {
    const engine::ProjectSettings& settings = engine::ProjectSettings::Get();
    if (settings.firstScene.empty())
        throw engine::Error("data/project.json names no \"firstScene\" to start with");

    // The window first: the runtime's systems draw into it and must go before it does.
    engine::Window window({.title = "Loose Ends", .width = 1280, .height = 720});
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

    FrameLimiter limiter;
    while (engine::EventPump::Pump()) {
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
    runtime.Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!engine::DataPaths::UseRootsFromArguments(argc, argv, LE_BUILD_DATA_DIR,
                                                  LE_SOURCE_DATA_DIR, error)) {
        std::fprintf(stderr, "looseends: %s\nusage: looseends [--data DIR]...\n", error.c_str());
        return 2;
    }
    try {
        return Run();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return 1;
    }
}
