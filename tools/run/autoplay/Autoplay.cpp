#include "Autoplay.h"

#include <chrono>
#include <cstdio>
#include "../monkey/Monkey.h"
#include "Player.h"
#include "Solvers.h"
#include "engine/core/Find.h"
#include "engine/core/Time.h"
#include "game/core/ObjectFSM.h"
#include "game/gui/GameGUI.h"

namespace autoplay {

AutoplayResult PlayStory(engine::Runtime& runtime, const AutoplaySettings& settings) {
    AutoplayResult result;
    // Each line as it happens, so that a run cut short still shows how far it came.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Player p(runtime, settings.stuckAfter, settings.pixelScale);
    if (!settings.shotsDir.empty()) p.SaveShotsIn(settings.shotsDir);
    try {
        // The start screen goes into the story by itself: to the run on a first start.
        const auto start = settings.startedAt.value_or(std::chrono::steady_clock::now());
        while (p.entries().empty()) {
            const bool loaded = engine::FindRootObject("Story") != nullptr;
            const auto before = std::chrono::steady_clock::now();
            p.Step();
            // The boot loads the story within a frame: that frame is the load.
            if (!loaded && engine::FindRootObject("Story"))
                result.storyLoadSeconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - before)
                        .count();
        }
        result.startToInteractiveSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        while (!p.storyOver()) {
            const std::string name = p.current();
            Solver solve = SolverFor(name);
            if (!solve) throw engine::Error("no solver for the sub-scene '" + name + "'");
            p.MarkVisit();
            if (settings.monkeySeconds > 0) {
                // Each visit its own seed, so that a finding replays from its sub-scene's place.
                monkey::MonkeySettings m{settings.monkeySeconds, settings.seed + p.entries().size(),
                                         settings.screenWidth, settings.screenHeight,
                                         settings.memory};
                result.monkeyGestures +=
                    monkey::Play(
                        m, [&p] { p.Step(); }, [&p] { return p.Left() || p.storyOver(); })
                        .gestures;
            }
            while (!p.Left() && !p.storyOver()) solve(p);
            p.Up();
        }
        // After the curtain the level menu opens: the story is finished.
        p.MarkVisit();
        const bool menu = p.WaitFor(
            [] {
                game::ObjectFSMState* s =
                    game::GameGUI::machine() ? game::GameGUI::machine()->currentState() : nullptr;
                return s && s->classInfo().name == std::string("GUILevels");
            },
            5);
        result.finished = menu;
        if (!menu) result.message = "the level menu did not open after the credits";
    } catch (const Stuck& e) {
        result.stuckIn = e.subScene;
        result.message = e.what();
    } catch (const std::exception& e) {
        result.stuckIn = p.current();
        result.message = (p.current().empty() ? std::string("at the start") : "in " + p.current()) +
                         ": " + e.what();
    }
    p.Up();
    result.frameCosts = p.frameCosts();
    result.slowFrames = p.slowFrames();
    result.seconds = engine::Time::time();
    return result;
}

}  // namespace autoplay
