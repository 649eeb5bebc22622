/*
 * Runs a chain of steps held in state, which the plug releases and the knob toggles move forward;
 * a call that doesn't fit the current step leaves state alone. Plug and Unplug merely record which
 * cable is in, and the release handlers decide whether that is enough to go on. UnplugLeftCable
 * and UnplugRightCable set the flags that the last unplug step waits for. Start must run first, as
 * it unlocks the first cable and subscribes to the knobs.
 */
#include "game/scenes/CableScene3.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/camera/MainCamera.h"
#include "game/scenes/SceneScriptUtils.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(CableScene3)

void CableScene3::Reflect(engine::Reflector<CableScene3>& r) {
    r.Field("shitFinished", &CableScene3::shitFinished)
        .Field("state", &CableScene3::state)
        .Field("unlockKnob1", &CableScene3::unlockKnob1)
        .Field("unlockKnob2", &CableScene3::unlockKnob2)
        .Field("unlockCable1", &CableScene3::unlockCable1)
        .Field("unlockCable2", &CableScene3::unlockCable2)
        .Field("unlockCableEnd", &CableScene3::unlockCableEnd)
        .Field("endCablePlug", &CableScene3::endCablePlug)
        .Field("leftCableUnpluggedInvoked", &CableScene3::leftCableUnpluggedInvoked)
        .Field("rightCableUnpluggedInvoked", &CableScene3::rightCableUnpluggedInvoked)
        .Field("leftCableUnplugged", &CableScene3::leftCableUnplugged)
        .Field("rightCableUnplugged", &CableScene3::rightCableUnplugged)
        .Field("button1", &CableScene3::button1)
        .Field("button2", &CableScene3::button2)
        .Method("Plug", &CableScene3::Plug)
        .Method("Unplug", &CableScene3::Unplug)
        .Method("ReleasePlugged", &CableScene3::ReleasePlugged)
        .Method("ReleaseUnplugged", &CableScene3::ReleaseUnplugged)
        .Method("UnplugLeftCable", &CableScene3::UnplugLeftCable)
        .Method("UnplugRightCable", &CableScene3::UnplugRightCable)
        .Method("SetShitFinished", &CableScene3::SetShitFinished);
}

namespace {

// An unset relay is skipped, so a step still moves on without it.
void FireScene3Relay(const engine::Ref<EventRelay>& relay) {
    if (EventRelay* r = relay.get()) r->Invoke();
}

}  // namespace

void CableScene3::Start() {
    FireScene3Relay(unlockCable1);
    // Clears listeners from an earlier Start, so that one toggle can't run OnButtonToggle twice;
    // on the first run there is nothing to remove.
    Unsubscribe();
    if (Clickable* b = button1.get()) {
        toggle1Id_ = b->onToggle.AddListener([this] { OnButtonToggle(); });
        // Remembers the object that the id belongs to, so removal reaches the right one even if
        // button1 is set anew later.
        subscribed1_ = b;
    }
    if (Clickable* b = button2.get()) {
        toggle2Id_ = b->onToggle.AddListener([this] { OnButtonToggle(); });
        subscribed2_ = b;
    }
    if (!button1 || !button2)
        engine::Log::Error(DebugName() + ": button1 and button2 must both be set");
}

void CableScene3::OnDestroy() {
    // The listeners capture a bare this, so they must be gone before the component is.
    Unsubscribe();
}

void CableScene3::Unsubscribe() {
    if (Clickable* b = subscribed1_.get()) b->onToggle.RemoveListener(toggle1Id_);
    if (Clickable* b = subscribed2_.get()) b->onToggle.RemoveListener(toggle2Id_);
    // Emptied together with the ids, which makes a second call harmless.
    subscribed1_ = subscribed2_ = nullptr;
    toggle1Id_ = toggle2Id_ = 0;
}

bool CableScene3::SetPlugged(int id, bool value) {
    // Checked while id is still signed: -1 cast to size_t would become a huge index.
    if (id < 0 || id >= int(plugged.size())) {
        engine::Log::Error(DebugName() + ": no cable " + std::to_string(id) + " (0 or 1)");
        return false;
    }
    plugged[size_t(id)] = value;
    return true;
}

void CableScene3::Plug(int id) {
    SetPlugged(id, true);
}

void CableScene3::Unplug(int id) {
    SetPlugged(id, false);
}

void CableScene3::ReleasePlugged() {
    if (state == State::WaitForPlug1) {
        // state moves before EndSubScene and the relay, so a handler called from inside them
        // already finds the new step.
        state = State::WaitForPlug2;
        EndSubScene(this, "sexchange");
        FireScene3Relay(unlockCable2);
    } else if (state == State::WaitForPlug2 && plugCount() == 2) {
        // Reached only with both cables in: plugged {true, false} counts 1 and stays waiting,
        // {true, true} counts 2 and goes on.
        state = State::WaitForUnplug1;
        EndSubScene(this, "sexchange");
        FireScene3Relay(unlockKnob1);
    }
}

void CableScene3::ReleaseUnplugged() {
    if (state == State::WaitForUnplug1) {
        // The first release only moves the step; the two unplug flags are looked at from the
        // second one on.
        state = State::WaitForUnplug2;
    } else if (state == State::WaitForUnplug2) {
        // The unplug events of this release come from the same plug's events, possibly
        // after this one: look a frame later.
        engine::Ref<CableScene3> self = this;
        SceneExtensions::DelayedActionOneFrame(this, [self] {
            CableScene3* s = self.get();
            // Checked again because two releases may each have queued a look: the first to succeed
            // changes state and the other stops here.
            if (!s || s->state != State::WaitForUnplug2) return;
            // With one flag still missing the state stays WaitForUnplug2, so the next unplugged
            // release looks again.
            if (!s->leftCableUnpluggedInvoked || !s->rightCableUnpluggedInvoked) return;
            s->state = State::WaitForButtonPress;
            FireScene3Relay(s->unlockKnob2);
        });
    }
}

void CableScene3::UnplugLeftCable() {
    if (!shitFinished || leftCableUnpluggedInvoked) return;
    // Set before Invoke, so a listener that calls back in here returns at once.
    leftCableUnpluggedInvoked = true;
    leftCableUnplugged.Invoke();
}

void CableScene3::UnplugRightCable() {
    if (!shitFinished || rightCableUnpluggedInvoked) return;
    rightCableUnpluggedInvoked = true;
    rightCableUnplugged.Invoke();
}

void CableScene3::OnButtonToggle() {
    if (!gameObject()->activeInHierarchy()) return;
    Clickable *b1 = button1.get(), *b2 = button2.get();
    bool on1 = b1 && b1->toggleOn(), on2 = b2 && b2->toggleOn();
    MainCamera* cam = MainCamera::instance();
    // Worked out from both knobs and not flipped, so switching one off while the other is on keeps
    // the view inverted.
    if (cam) cam->SetIsInverted(on1 || on2);
    if (state == State::WaitForTalkEnd) {
        game::Plug* end = endCablePlug.get();
        if ((on1 || on2) && end && end->isPluggedOrFixed()) {
            // At least one knob is on here, so the view was just set inverted; this turns it back
            // before the next cable.
            if (cam) cam->Invert();
            EndSubScene(this, "nextcable");
        }
    } else if (state == State::WaitForButtonPress && on1 && on2) {
        state = State::WaitForTalkEnd;
        EndSubScene(this, "sexchange");
        FireScene3Relay(unlockCableEnd);
    }
}

}  // namespace game
