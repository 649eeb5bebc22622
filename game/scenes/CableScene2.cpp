/*
 * Reacts to designer events on a knob, a button and a cable, and splits nearly every reaction on
 * stupsFinished. The handlers end the sub-scene or fire a relay directly, while Update runs by
 * itself and only times the hint.
 */
#include "game/scenes/CableScene2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"
#include "game/scenes/SceneScriptUtils.h"

namespace game {

ENGINE_REGISTER(CableScene2)

void CableScene2::Reflect(engine::Reflector<CableScene2>& r) {
    r.Field("stupsFinished", &CableScene2::stupsFinished)
        .Field("buttonJumpInterval", &CableScene2::buttonJumpInterval)
        .Field("knobUnplug", &CableScene2::knobUnplug)
        .Field("buttonPushActivateCable", &CableScene2::buttonPushActivateCable)
        .Field("knob", &CableScene2::knob)
        .Field("knobRenderer", &CableScene2::knobRenderer)
        .Method("OnKnobUnplug", &CableScene2::OnKnobUnplug)
        .Method("OnCablePlug", &CableScene2::OnCablePlug)
        .Method("OnPressButton", &CableScene2::OnPressButton)
        .Method("SetStupsFinished", &CableScene2::SetStupsFinished);
}

void CableScene2::Start() {
    if (!knob) {
        engine::Log::Error("CableScene2 '" + gameObject()->path() + "' has no knob: no hints");
        return;
    }
    // A renderer set in the data is kept; only an empty one is looked up.
    if (!knobRenderer) knobRenderer = knob->GetComponentInChildren<ClickableSpriteRenderer>(true);
}

void CableScene2::Update() {
    Plug* k = knob.get();
    // With the knob out the timer stands still but isn't cleared, so 3 seconds gathered before
    // count on once it is back in.
    if (!stupsFinished || !k || !k->isPluggedOrFixed()) return;
    timeSinceStupsFinished += engine::Time::deltaTime();
    if (timeSinceStupsFinished > buttonJumpInterval) {
        timeSinceStupsFinished = 0;
        if (ClickableSpriteRenderer* r = knobRenderer.get()) r->Shake();
    }
}

void CableScene2::OnKnobUnplug() {
    if (!stupsFinished) return;
    if (EventRelay* relay = knobUnplug.get()) relay->Invoke();
}

void CableScene2::OnCablePlug() {
    if (stupsFinished) EndSubScene(this, "nextcable");
}

void CableScene2::OnPressButton() {
    // Stands before the branch, so presses turn the picture both before and after the row.
    if (MainCamera* cam = MainCamera::instance()) cam->Invert();
    if (!stupsFinished) {
        EndSubScene(this, "stups");
        return;
    }
    ++buttonPressCount;
    // Compared with ==, so the relay fires on press 5 and not again on press 6. Presses made
    // before the row is done return above and aren't counted.
    if (buttonPressCount == kPressesForCable)
        if (EventRelay* relay = buttonPushActivateCable.get()) relay->Invoke();
}

}  // namespace game
