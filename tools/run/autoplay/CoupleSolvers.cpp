// The couples and the walkers. Night and day, two limp men hang from their cables: each
// cable's loose plug is pulled away from its man, to the left, until his legs reach their
// last step, in turns until both stand at once. By day the two then meet: a tap on the left
// man parts the couple, a tap on the couple apart brings the third. The walkers step left
// with a finger held left of them until the fourth meets them; the fourth leaves alone.
#include "Solvers.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Display.h"
#include "game/characters/InteractiveObject.h"
#include "game/puppets/PuppetLegs.h"
#include "game/scenes/WalkerChain.h"

namespace autoplay {

namespace {

game::InteractiveObject* CoupleFigure(const std::string& scene, const std::string& name) {
    return Player::Get<game::InteractiveObject>(scene + "/" + name);
}

// A man back in his drawing, or hanging with his legs at their last step.
bool Stands(const std::string& scene, const std::string& man) {
    engine::Transform* t = Player::TryFind(scene + "/" + man);
    auto* figure = t ? t->GetComponent<game::InteractiveObject>() : nullptr;
    if (!figure || figure->currentAction().empty()) return false;
    if (figure->currentAction().find("-puppet") == std::string::npos) return true;
    auto* legs = figure->gameObject()->GetComponentInChildren<game::PuppetLegs>();
    return legs && legs->maxReached();
}

void PullUntilStanding(Player& p, const std::string& scene, const std::string& man) {
    auto bothStand = [&] { return Stands(scene, "Left") && Stands(scene, "Right"); };
    for (int i = 0; i < 6 && !Stands(scene, man) && !p.Left(); ++i) {
        engine::Transform* t = Player::TryFind(scene + "/" + man + " Pull Plug");
        auto* plug = t ? t->GetComponent<engine::Rigidbody2D>() : nullptr;
        if (!plug) return;
        const engine::Vec2 at = plug->position();
        // A quick, long yank: the legs step only while the pull on the man is strong.
        if (p.Drag({at, at + engine::Vec2{-4.4f, 0.3f}, at + engine::Vec2{-8, 0.4f}}, 8, 0.3f,
                   bothStand))
            return;
        p.WaitFor([&] { return Stands(scene, man); }, 1.0f);
    }
}

void TapFigure(Player& p, const game::InteractiveObject* f) {
    const engine::Rect r = f->screenRect();
    p.Down({r.x + r.width / 2, r.y + r.height / 2});
    p.Step();
    p.Up();
    p.Step();
}

}  // namespace

void SolveCouple(Player& p) {
    const std::string scene = p.current();
    const bool byDay = scene == "Couple By Day";
    // The men come in hanging from their cables; a pull counts once they hang.
    p.WaitFor(
        [&] {
            return CoupleFigure(scene, "Left")->currentAction().find("-puppet") !=
                   std::string::npos;
        },
        3);
    p.Wait(0.5f);
    while (!p.Left()) {
        if (!(Stands(scene, "Left") && Stands(scene, "Right")) &&
            Player::TryFind(scene + "/Right Pull Plug")) {
            PullUntilStanding(p, scene, "Right");
            if (!Stands(scene, "Left")) PullUntilStanding(p, scene, "Left");
            continue;
        }
        if (byDay && CoupleFigure(scene, "Left")->currentAction() == "anim-cc-meet2-L-idle") {
            TapFigure(p, CoupleFigure(scene, "Left"));
            p.Wait(0.5f);
        } else if (byDay &&
                   CoupleFigure(scene, "Couple")->currentAction() == "anim-cc-seperated-idle") {
            TapFigure(p, CoupleFigure(scene, "Couple"));
            p.Wait(0.5f);
        } else {
            p.Step();
        }
    }
}

void SolveWalkers(Player& p) {
    // The chain is made when the third plugs on; held weakly, as it goes with the walkers.
    engine::Ref<game::WalkerChain> chain;
    if (!p.WaitFor([&] { return (chain = engine::FindObjectOfType<game::WalkerChain>()).get(); },
                   10))
        return;
    p.Wait(0.5f);
    p.Down({p.px(6), engine::Display::windowSize().height / 2.0f});
    p.WaitFor([&] { return !chain.get() || chain->atFinalPosition; }, 15);
    p.Up();
    p.WaitToLeave(40);
}

}  // namespace autoplay
