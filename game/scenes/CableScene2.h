// The button sub-scene: a big button and a knob on a wall. Before the row of people is done,
// every press flips the picture and goes to the row ("stups"). Afterwards the knob shakes
// now and then as a hint; pulling it out, and the fifth press, fire relays that bring the
// cable, and plugging that cable in goes on ("nextcable").
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EventRelay.h"
#include "game/props/ClickableSpriteRenderer.h"
#include "game/props/Plug.h"

namespace game {

class CableScene2 : public engine::Component {
    ENGINE_CLASS(CableScene2, engine::Component)
public:
    // The press on which the cable comes, counted after the row is done.
    static constexpr int kPressesForCable = 5;

    // The row part of the story is done; set by the entrance from the row's "finished".
    bool stupsFinished = false;
    int buttonPressCount = 0;
    // Seconds between two hints on the knob.
    float buttonJumpInterval = 5;
    float timeSinceStupsFinished = 0;
    engine::Ref<EventRelay> knobUnplug;
    engine::Ref<EventRelay> buttonPushActivateCable;
    engine::Ref<Plug> knob;
    // Found among the knob's children before the first frame.
    engine::Ref<ClickableSpriteRenderer> knobRenderer;

    void OnKnobUnplug();
    void OnCablePlug();
    void OnPressButton();
    // Data calls it as "SetStupsFinished".
    void SetStupsFinished(bool value) { stupsFinished = value; }

    static void Reflect(engine::Reflector<CableScene2>& r);
    void Start() override;
    void Update() override;
};

}  // namespace game
