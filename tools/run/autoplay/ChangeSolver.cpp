// The change, in its three visits. The first plays by itself. In the second a finger held
// on the crouching man presses out the pins; the woman then walks after a pin tossed a
// little way, and both pins are flung out of sight, one to each side. In the third the two
// talk: the first answer is tapped whenever the answer buttons show, until they part.
#include "Solvers.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSM.h"
#include "game/dialogue/Dialog.h"
#include "game/joints/Pin.h"
#include "game/localisation/LocalizedText.h"
#include "game/scenes/SexChangeStateShit.h"
#include "game/scenes/WalkSceneState.h"

namespace autoplay {

namespace {

game::Pin* ChangePin(int i) {
    return Player::Get<game::Pin>("Change/Pin " + std::to_string(i));
}

// A pin picked up and thrown: the finger moves `by` in `seconds` and lets go while moving.
void Fling(Player& p, game::Pin* pin, engine::Vec2 by, float seconds) {
    const engine::Vec2 at = pin->physicObj->worldCenterOfMass();
    p.Drag({at, at + by}, by.magnitude() / seconds, 0);
}

bool PinInView(game::Pin* pin) {
    const float v =
        engine::Camera::main()->WorldToViewportPoint({pin->physicObj->position().x, 0, 0}).x;
    return pin->gameObject()->activeInHierarchy() && v > 0 && v < 1;
}

void PressOutThePins(Player& p, game::SexChangeStateShit* shit, game::ObjectFSM* machine) {
    auto* walker = Player::Get<game::Character>("Change/Walker");
    const engine::Rect man = walker->screenRect();
    p.Down({man.x + man.width / 2, man.y + man.height / 2});
    p.WaitFor([&] { return machine->currentState() != shit; }, 15);
    p.Up();
}

void ThrowThePins(Player& p, game::ObjectFSM* machine) {
    const game::ObjectFSMState* walk = machine->currentState();
    auto* walker = Player::Get<game::Character>("Change/Walker");
    p.WaitFor([&] { return walker->currentAction() == "anim-sexchange-idle"; }, 4);
    p.Wait(1);
    // One tossed a little way: she sets off after it.
    if (PinInView(ChangePin(1))) Fling(p, ChangePin(1), {1.5f, 0.8f}, 0.35f);
    p.Wait(3);
    // Whichever is still in sight is flung off, the first to the left, the second to the right.
    while (!p.Left() && machine->currentState() == walk) {
        for (int i : {1, 2})
            if (!p.Left() && PinInView(ChangePin(i)))
                Fling(p, ChangePin(i), {i == 1 ? -3.0f : 3.0f, 1.5f}, 0.15f);
        p.WaitToLeave(2);
    }
}

void Answer(Player& p, game::Dialog* dialog, int option) {
    engine::GameObject* button =
        game::Dialog::ButtonOf(dialog->buttonTexts.at(size_t(option)).get());
    if (!button)
        throw engine::Error("autoplay: the talk's answer " + std::to_string(option) +
                            " has no button");
    engine::Vec3 c[4];
    button->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    p.Down({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    p.Step();
    p.Up();
    p.Step();
    p.WaitFor([&] { return !dialog->waitingForSelection; }, 1);
}

}  // namespace

void SolveChange(Player& p) {
    auto* machine = Player::Get<game::ObjectFSM>("Change/Script");
    auto* shit = Player::Get<game::SexChangeStateShit>("Change/Script/Shit");
    auto* walk = Player::Get<game::WalkSceneState>("Change/Script/Walk");
    auto* dialog = Player::Get<game::Dialog>("Change/Dialogue");
    while (!p.Left()) {
        if (machine->currentState() == shit && shit->started && !shit->finished)
            PressOutThePins(p, shit, machine);
        else if (machine->currentState() == walk)
            ThrowThePins(p, machine);
        else if (dialog->waitingForSelection && !dialog->buttonTexts.empty())
            Answer(p, dialog, 0);
        else
            p.Step();
    }
}

}  // namespace autoplay
