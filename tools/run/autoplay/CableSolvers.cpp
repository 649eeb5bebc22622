// The cable sub-scenes: the first cable, the button with its knob, the two cables with their
// knobs and the end cable, and the two pairs.
#include "CableMoves.h"
#include "Solvers.h"
#include "game/props/Clickable.h"
#include "game/props/Plug.h"
#include "game/scenes/CableScene1.h"
#include "game/scenes/CableScene2.h"
#include "game/scenes/CableScene3.h"

namespace autoplay {

namespace {
void PressClickable(Player& p, const game::Clickable* button) {
    p.TapWorld(button->transform()->position().xy());
    p.Wait(0.2f);
}
}  // namespace

// Plugged in once it shows the title; plugged in again it goes on.
void SolveFirstCable(Player& p) {
    p.Wait(0.5f);  // the cable settles as the sub-scene comes in
    auto* plug = Player::Get<game::Plug>("First Cable/Plug");
    auto* socket = Player::Get<game::Plug>("First Cable/Socket");
    PlugInto(p, plug, socket);
    p.WaitToLeave(2);
}

// Before the row is done a press goes to the row. After it, the knob is pulled out, the
// presses bring the cable down, and its plug goes into the floor socket.
void SolveButton(Player& p) {
    p.Wait(0.5f);
    auto* script = Player::Within<game::CableScene2>("Button");
    auto* button = Player::Get<game::Clickable>("Button/Button");
    if (!script->stupsFinished) {
        PressClickable(p, button);
        p.WaitToLeave(3);
        return;
    }
    game::Plug* knob = script->knob.get();
    if (knob && knob->plugged.get()) {
        const engine::Vec2 at = knob->transform()->position().xy();
        p.Drag({at, at + engine::Vec2{0, -1.8f}}, 4, 0.2f);
    }
    auto* cable = Player::Get<game::Plug>("Button/Second Cable/Cable Plug");
    for (int press = 0; press < 10 && cable->body()->isKinematic() && !p.Left(); ++press) {
        PressClickable(p, button);
        p.Wait(0.1f);
    }
    p.Wait(1);  // the cable falls
    PlugInto(p, cable, Player::Get<game::Plug>("Button/Floor Socket"));
    p.WaitToLeave(3);
}

// The two cables go by the script's state: the first cable in, then the second; both out;
// both knobs on; after the talk the end cable in and a knob switched.
void SolveTwoCables(Player& p) {
    using State = game::CableScene3::State;
    auto* script = Player::Within<game::CableScene3>("Two Cables");
    auto plug = [](const char* cable) {
        return Player::Get<game::Plug>(std::string("Two Cables/") + cable + "/Plug");
    };
    auto* leftSocket = Player::Get<game::Plug>("Two Cables/Left Socket");
    auto* rightSocket = Player::Get<game::Plug>("Two Cables/Right Socket");
    switch (script->state) {
        case State::WaitForPlug1:
            p.Wait(1.5f);  // the first cable drops from its hook
            PlugInto(p, plug("Left Cable"), leftSocket);
            break;
        case State::WaitForPlug2:
            p.Wait(0.5f);
            if (!plug("Left Cable")->plugged.get()) PlugInto(p, plug("Left Cable"), leftSocket);
            PlugInto(p, plug("Right Cable"), rightSocket);
            break;
        case State::WaitForUnplug1:
        case State::WaitForUnplug2:
            PullOut(p, plug("Left Cable"), Player::In("Two Cables", {-4.6f, -2.9f}));
            PullOut(p, plug("Right Cable"), Player::In("Two Cables", {4.6f, -2.9f}));
            break;
        case State::WaitForButtonPress:
            for (game::Clickable* knob : {script->button1.get(), script->button2.get()})
                if (knob && knob->gameObject()->activeInHierarchy() && !knob->toggleOn() &&
                    !p.Left())
                    PressClickable(p, knob);
            break;
        case State::WaitForTalkEnd: {
            p.Wait(1);  // the end cable comes down
            game::Plug* end = script->endCablePlug.get();
            if (!end) throw engine::Error("autoplay: the two cables have no end cable plug");
            if (!end->isPluggedOrFixed())
                PlugInto(p, end, leftSocket->plugged.get() ? rightSocket : leftSocket);
            if (game::Clickable* knob = script->button2.get()) PressClickable(p, knob);
            break;
        }
    }
    p.WaitToLeave(2);
}

// Both pairs plugged in and let go.
void SolveTwoPairs(Player& p) {
    p.Wait(1);
    for (const char* pair : {"Left Pair", "Right Pair"}) {
        auto* plug = Player::Get<game::Plug>(std::string("Two Pairs/") + pair + "/Plug");
        auto* socket = Player::Get<game::Plug>(std::string("Two Pairs/") + pair + "/Socket");
        if (!p.Left() && plug->plugged.get() != socket) PlugInto(p, plug, socket);
    }
    p.WaitToLeave(3);
}

}  // namespace autoplay
