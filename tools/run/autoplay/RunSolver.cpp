// The run: the runner turned by a tap behind it so that it runs off and smashes into the
// wall, got up from the floor by a swipe up over it, sent running again by a tap in front;
// the door figure after the second smash goes the same way, and its exit ends the run.
#include "Solvers.h"
#include "game/characters/Character.h"
#include "game/scenes/RunIntroState.h"

namespace autoplay {

namespace {
bool LyingStill(const game::Character* c) {
    return c->currentAction() == "anim-lie" && c->queueEndAction() == "anim-lie";
}
}  // namespace

void SolveRun(Player& p) {
    auto* script = Player::Within<game::RunIntroState>("Run");
    while (!p.Left()) {
        game::Character* figure = script->activeCharacter.get();
        if (!figure) {
            p.Step();
            continue;
        }
        const engine::Rect r = figure->screenRect();
        const engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // Behind is against its facing, beside its drawing.
        const float behind = figure->lookDir() == game::Direction::Right ? -1.f : 1.f;
        const float beside = r.width / 2 + p.px(30);
        if (script->waitForTurn && figure->isVisible()) {
            p.TapScreen(centre + engine::Vec2{behind * beside, 0});
        } else if (LyingStill(figure)) {
            p.Swipe(centre - engine::Vec2{0, p.px(40)}, centre + engine::Vec2{0, p.px(120)});
        } else if (script->waitForWalk) {
            p.TapScreen(centre + engine::Vec2{-behind * beside, 0});
        } else {
            p.Step();
            continue;
        }
        p.Wait(0.3f);  // the figure takes the input in before the next look
    }
}

}  // namespace autoplay
