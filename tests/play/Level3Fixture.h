// Level 3 in the story scene, played as a player plays it: the two cables dragged into their
// sockets and out again, a finger held on the man, the pins thrown, the knobs switched on,
// the answers of the talk tapped, the end cable plugged in. Drawn by the real GLES3 renderer
// headless; the row's fixture supplies the story's start, the finger and the screenshots.
#pragma once
#include "engine/ui/RectTransform.h"
#include "game/camera/MainCamera.h"
#include "game/dialogue/Dialog.h"
#include "game/dialogue/TalkState.h"
#include "game/joints/Pin.h"
#include "game/localisation/LocalizedText.h"
#include "game/props/Clickable.h"
#include "game/props/Plug.h"
#include "game/scenes/CableScene3.h"
#include "game/scenes/SexChangeStateShit.h"
#include "game/scenes/WalkSceneState.h"
#include "tests/play/RowFixture.h"

class Level3PlayTest : public RowPlayTest {
protected:
    explicit Level3PlayTest(int level = 3) : RowPlayTest(level, "level3_") {}

    static game::CableScene3* Script() {
        return PropComponent<game::CableScene3>("Two Cables/Script");
    }
    static game::ObjectFSM* ChangeMachine() {
        return PropComponent<game::ObjectFSM>("Change/Script");
    }
    static game::Character* Walker() { return PropComponent<game::Character>("Change/Walker"); }
    static game::Pin* PinNo(int i) {
        return PropComponent<game::Pin>("Change/Pin " + std::to_string(i));
    }
    static engine::Vec2 BodyCentre(const std::string& path) {
        engine::Transform* t = Prop(path);
        return t->TransformPoint({0.41f, 0, 0}).xy();  // the plug's box, behind its prongs
    }
    // The sub-scene being played; "none" while the story is being loaded afresh.
    static std::string Current() {
        game::GameScene* story = game::GameScene::instance();
        game::ObjectFSMState* s =
            story && story->subSceneFsm ? story->subSceneFsm->currentState() : nullptr;
        return s ? s->gameObject()->name : "none";
    }
    bool InSubScene(const std::string& name, float seconds) {
        return WaitFor([&] { return Current() == name; }, seconds);
    }
    // A cable's plug picked up, lifted over the wall's foot and let go above `socket` (the
    // magnet takes it the rest of the way), or set down at `local` in the sub-scene.
    void PlugInto(const std::string& plug, const std::string& socket) {
        const engine::Vec2 from = BodyCentre("Two Cables/" + plug);
        const engine::Vec2 to =
            Prop("Two Cables/" + socket)->position().xy() + engine::Vec2{0, 0.9f};
        Drag({from, from + engine::Vec2{0, 1.5f}, to + engine::Vec2{0, 1}, to}, 4, 0.2f);
        Wait(0.3f);
    }
    void PullOut(const std::string& plug, engine::Vec2 local) {
        const engine::Vec2 from = BodyCentre("Two Cables/" + plug);
        const engine::Vec2 to = In("Two Cables", local);
        Drag({from, from + engine::Vec2{0, 1.5f}, to + engine::Vec2{0, 1}, to}, 4, 0.2f);
        Wait(0.5f);
    }
    void TapProp(const std::string& path) {
        const engine::Vec3 p = Prop(path)->position();
        TapAt(Screen({p.x, p.y}));
        Wait(0.2f);
    }
    // A pin picked up and thrown: the finger moves `by` (world units) in `seconds` and lets
    // go while moving, so the pin flies on at the finger's speed.
    void Fling(game::Pin* pin, engine::Vec2 by, float seconds) {
        const engine::Vec2 at = pin->physicObj->worldCenterOfMass();
        Drag({at, at + by}, by.magnitude() / seconds, 0);
    }
    // The second visit's squat: a finger held on him until both pins are out and the walk
    // begins; `halfway` runs once as the second pin comes out. False (with the reason) when
    // he never squats or the pins never come out.
    bool PressOutThePins(const std::function<void()>& halfway) {
        auto* shit = PropComponent<game::SexChangeStateShit>("Change/Script/Shit");
        if (!WaitFor([&] { return shit->started; }, 3)) {
            ADD_FAILURE() << "he never squats";
            return false;
        }
        const engine::Rect man = Walker()->screenRect();
        finger.TouchDown(0, {man.x + man.width / 2, man.y + man.height / 2});
        auto* walk = PropComponent<game::WalkSceneState>("Change/Script/Walk");
        bool shown = false;
        const bool out = WaitFor(
            [&] {
                if (!shown && shit->shitProgress > 1.3f) {
                    shown = true;
                    halfway();
                }
                return ChangeMachine()->currentState() == walk;
            },
            10);
        finger.TouchUp(0);
        return out;
    }
    // The answer button `option` of the talk, where it is drawn.
    bool Answer(int option, float seconds) {
        game::Dialog* dialog = PropComponent<game::Dialog>("Change/Dialogue");
        if (!WaitFor([&] { return dialog->waitingForSelection; }, seconds)) return false;
        engine::GameObject* button =
            game::Dialog::ButtonOf(dialog->buttonTexts[size_t(option)].get());
        engine::Vec3 c[4];
        button->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
        TapAt({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        return WaitFor([&] { return !dialog->waitingForSelection; }, 1);
    }
};
