// The two-cables sub-scene: two cables, two knobs that are toggle buttons, an end cable. Each
// step of the sub-scene sends the story to the sex-change sub-scene ("sexchange") and comes
// back: the first cable plugged in, then both; after the walk with the pins both unplugged
// and both knobs switched on; and after the talk, the end cable plugged in with a knob on
// goes on ("nextcable"). Relays make the next prop usable at each step; the knobs also turn
// the inverted view on while either is on.
#pragma once
#include <array>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DesignerEvent.h"
#include "game/core/EventRelay.h"
#include "game/props/Clickable.h"
#include "game/props/Plug.h"

namespace game {

class CableScene3 : public engine::Component {
    ENGINE_CLASS(CableScene3, engine::Component)
public:
    enum class State {
        WaitForPlug1 = 0,
        WaitForPlug2 = 1,
        WaitForUnplug1 = 2,
        WaitForUnplug2 = 3,
        WaitForButtonPress = 4,
        WaitForTalkEnd = 5,
    };

    // The walk with the pins is done; set by the entrance from its "shitfinished".
    bool shitFinished = false;
    // Which of the two cables is plugged in (run-time).
    std::array<bool, 2> plugged{false, false};
    State state = State::WaitForPlug1;
    engine::Ref<EventRelay> unlockKnob1, unlockKnob2, unlockCable1, unlockCable2, unlockCableEnd;
    // game::Plug: inside the class, Plug names the operation below.
    engine::Ref<game::Plug> endCablePlug;
    bool leftCableUnpluggedInvoked = false;
    bool rightCableUnpluggedInvoked = false;
    // Raised once each, on the first unplug of that cable after the walk.
    engine::DesignerEvent<> leftCableUnplugged;
    engine::DesignerEvent<> rightCableUnplugged;
    engine::Ref<Clickable> button1, button2;

    int plugCount() const { return int(plugged[0]) + int(plugged[1]); }

    // Bound to the cables' plug events; id is 0 or 1 (another id logs an error).
    void Plug(int id);
    void Unplug(int id);
    void ReleasePlugged();
    void ReleaseUnplugged();
    void UnplugLeftCable();
    void UnplugRightCable();
    // Data calls it as "SetShitFinished".
    void SetShitFinished(bool value) { shitFinished = value; }

    static void Reflect(engine::Reflector<CableScene3>& r);
    void Start() override;
    void OnDestroy() override;

private:
    void OnButtonToggle();
    bool SetPlugged(int id, bool value);
    void Unsubscribe();

    engine::EventId toggle1Id_ = 0, toggle2Id_ = 0;
    engine::Ref<Clickable> subscribed1_, subscribed2_;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::CableScene3::State, {game::CableScene3::State::WaitForPlug1, "WaitForPlug1"},
                  {game::CableScene3::State::WaitForPlug2, "WaitForPlug2"},
                  {game::CableScene3::State::WaitForUnplug1, "WaitForUnplug1"},
                  {game::CableScene3::State::WaitForUnplug2, "WaitForUnplug2"},
                  {game::CableScene3::State::WaitForButtonPress, "WaitForButtonPress"},
                  {game::CableScene3::State::WaitForTalkEnd, "WaitForTalkEnd"})
