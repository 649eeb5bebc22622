// The game in a browser tab: the desktop game's start (window, runtime, first scene), but
// the browser owns the loop and calls Frame once per animation frame. The page (index.html)
// sizes the canvas to the tab; the data package is preloaded under /data; the player's
// folder is in IndexedDB (WebPrefs.js). Nothing here ends: the tab's closing ends the game.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <exception>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace {

// Tells the page how the game stands: "running" after the first frame is drawn (and when
// that was, for the load-time figure), "ended" after the player quit, "failed" with the
// reason. The page shows what is not "running".
// (clang-format, which takes the JavaScript for C++, would split its operators.)
// clang-format off
EM_JS(void, le_web_report, (const char* state, const char* detail), {
    var text = UTF8ToString(state);
    if (text == "running" && Module["firstFrameAt"] == undefined)
        Module["firstFrameAt"] = performance.now();
    Module["gameState"] = text;
    if (Module["onGameState"]) Module["onGameState"](text, UTF8ToString(detail));
});
// clang-format on

engine::WindowSettings TabSettings() {
    double width = 1280, height = 720;
    emscripten_get_element_css_size("#canvas", &width, &height);
    return {.title = "Loose Ends",
            .width = static_cast<int>(width),
            .height = static_cast<int>(height),
            .resizable = true,
            .fullscreen = false};
}

struct WebGame {
    // The window first: the runtime's systems draw into it and must go before it does.
    engine::Window window{TabSettings()};
    engine::Runtime runtime{std::make_unique<engine::SystemClock>()};
    bool reported = false;
};

void Stop(WebGame& game, const char* state, const std::string& detail) {
    emscripten_cancel_main_loop();
    le_web_report(state, detail.c_str());
    game.runtime.Shutdown();
}

void Frame(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    try {
        if (!engine::EventPump::Pump()) {
            Stop(game, "ended", "");
            return;
        }
        game.window.DispatchNotifications();
        if (game.window.paused()) return;
        game.runtime.RunFrame();
        if (!game.reported) {
            game.reported = true;
            le_web_report("running", "");
        }
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        Stop(game, "failed", e.what());
    }
}

}  // namespace

int main() {
    engine::DataPaths::SetRoots({"/data/build", "/data/source"});
    try {
        const engine::ProjectSettings& settings = engine::ProjectSettings::Get();
        if (settings.firstScene.empty())
            throw engine::Error("data/project.json names no \"firstScene\" to start with");
        // Kept for the page's lifetime: the browser calls Frame after main has returned.
        auto* game = new WebGame();
        engine::InputSystem::current().UseSdl();
        engine::AudioSystem::current().OpenDefaultDevice();
        engine::RenderSystem::current();
        game->window.OnPause().Add([game](bool paused) { game->runtime.SetPaused(paused); });
        engine::SceneManager::LoadScene(settings.firstScene);
        emscripten_set_main_loop_arg(&Frame, game, 0, false);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        le_web_report("failed", e.what());
        return 1;
    }
    return 0;
}
