// The hands, the fingers, the chain, the limp hands and the light switch.
#include <algorithm>
#include "CableMoves.h"
#include "Solvers.h"
#include "engine/core/Find.h"
#include "game/characters/InteractiveObject.h"
#include "game/props/Clickable.h"
#include "game/props/Plug.h"
#include "game/puppets/FingerPuppet.h"
#include "game/puppets/FromToPuppet.h"
#include "game/puppets/HandDisconnectPuppet.h"
#include "game/scenes/ChainState.h"
#include "game/scenes/HandSchalterState.h"
#include "game/scenes/PuppetTrigger.h"

namespace autoplay {

// Once clasped, the right hand is taken by its palm and pulled away until the clasp breaks.
void SolveTwoHands(Player& p) {
    auto* both = Player::Find("Two Hands/Both Hands")->gameObject();
    auto clasped = [&] { return both->GetComponentInChildren<game::HandDisconnectPuppet>(); };
    if (!p.WaitFor([&] { return clasped() != nullptr; }, 6)) return;
    p.Wait(0.5f);
    const engine::Vec2 palm =
        Player::Find("Two Hands/Right Hand")->position().xy() + engine::Vec2{0.9f, 0};
    p.Drag({palm, palm + engine::Vec2{1.5f, 0}}, 6, 1.2f);
    p.WaitToLeave(8);
}

// The fingers creep together and touch by themselves.
void SolveFingers(Player& p) {
    p.WaitToLeave(20);
}

// Once bendable, the figure is pressed and dragged back until it lets go.
void SolveChain(Player& p) {
    auto* figure = Player::Get<game::InteractiveObject>("Chain/Chained Figure");
    auto bendable = [&] {
        return figure->gameObject()->GetComponentInChildren<game::FromToPuppet>();
    };
    if (!p.WaitFor([&] { return bendable() != nullptr; }, 6)) return;
    const engine::Rect r = figure->screenRect();
    const engine::Vec2 body{r.x + r.width / 2, r.y + r.height / 2};
    p.Down(body);
    p.Step();
    for (int i = 1; i <= 20; ++i) {
        p.MoveTo(body + engine::Vec2{p.px(4.0f * i), 0});
        p.Step();
    }
    p.Up();
    p.WaitFor([&] { return bendable() != nullptr; }, 10);
}

// A limp hand carried onto its mark and let go there.
void SolveHandsAndFingers(Player& p) {
    p.Wait(2.5f);  // gravity fades in
    auto* trigger = Player::Within<game::PuppetTrigger>("Hands and Fingers/Left Limp Hand");
    if (trigger->triggerObjects.empty() || !trigger->triggerObjects.front())
        throw engine::Error("autoplay: the left limp hand has no mark to be dropped on");
    const engine::Vec2 mark = trigger->triggerObjects.front()->transform()->position().xy();
    const engine::Vec2 palm = trigger->transform()->position().xy();
    p.Drag({palm, mark}, 6, 0.4f, [&] { return trigger->ended; });
    p.WaitToLeave(4);
}

// The hanging hand into its socket; with the finger out, the switch pressed until the
// second press ends the story's last scene.
void SolveLightSwitch(Player& p) {
    auto* script = Player::Within<game::HandSchalterState>("Light Switch");
    auto* button = Player::Get<game::Clickable>("Light Switch/Switch");
    if (!p.WaitFor([&] { return script->handEntered; }, 6)) return;
    p.Wait(1);
    game::Plug* socket = script->socket.get();
    if (!socket) throw engine::Error("autoplay: the light switch has no socket");
    auto fingerOut = [&] {
        return script->finger->currentAction() == game::HandSchalterState::kFingerPuppetAnim;
    };
    // The hand may be anywhere a finger left it: it is taken by its fingers where it is now,
    // lifted, carried over the socket and let down.
    if (!socket->isPluggedOrFixed() && !fingerOut()) {
        game::Plug* plug = script->hand->gameObject()->GetComponentInChildren<game::Plug>();
        if (!plug) throw engine::Error("autoplay: the light switch's hand has no plug");
        const engine::Vec2 fingers = plug->transform()->TransformPoint({1.13f, 0, 0}).xy();
        const engine::Vec2 s = socket->transform()->position().xy();
        const float high = std::max(fingers.y, s.y + 1.75f);
        p.Drag({fingers,
                {fingers.x, high},
                s + engine::Vec2{-1.0f, 1.75f},
                s + engine::Vec2{0, 1.55f},
                s + engine::Vec2{0, 1.1f}},
               3, 0.3f);
    }
    if (!p.WaitFor(fingerOut, 4)) return;
    p.Wait(1);
    for (int press = 0; press < 6 && !p.Left(); ++press) {
        p.TapWorld(button->transform()->position().xy());
        p.WaitToLeave(1.5f);
    }
}

}  // namespace autoplay
