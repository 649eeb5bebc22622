#include "Autoplay.h"

#include "Player.h"
#include "Solvers.h"
#include "engine/core/Time.h"
#include "game/core/ObjectFSM.h"
#include "game/gui/GameGUI.h"

namespace autoplay {

AutoplayResult PlayStory(engine::Runtime& runtime, const AutoplaySettings& settings) {
    AutoplayResult result;
    Player p(runtime, settings.stuckAfter, settings.pixelScale);
    try {
        // The start screen goes into the story by itself: to the run on a first start.
        while (p.entries().empty()) p.Step();
        while (!p.storyOver()) {
            const std::string name = p.current();
            Solver solve = SolverFor(name);
            if (!solve) throw engine::Error("no solver for the sub-scene '" + name + "'");
            p.MarkVisit();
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
    result.seconds = engine::Time::time();
    return result;
}

}  // namespace autoplay
