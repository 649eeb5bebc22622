/*
 * Turns touches and pointer positions into button state, sounds and designer events. Start
 * subscribes to the input manager, whose touch callbacks set and clear wasPressStarted; Update
 * finds out whether a pointer is over the area and combines the two into isDown. A change of
 * isDown or of the toggle checks the sound at once, while its event normally waits for the end of
 * the frame. OnDisable clears the state and OnDestroy takes the subscriptions back.
 */
#include "game/props/Clickable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "game/props/Plug.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(Clickable)

void Clickable::Reflect(engine::Reflector<Clickable>& r) {
    r.Field("interactionArea", &Clickable::interactionArea)
        .Field("onPress", &Clickable::onPress)
        .Field("onDown", &Clickable::onDown)
        .Field("onRelease", &Clickable::onRelease)
        .Field("onToggle", &Clickable::onToggle)
        .Field("isToggleSwitch", &Clickable::isToggleSwitch)
        .Field("downSound", &Clickable::downSound)
        .Field("upSound", &Clickable::upSound)
        .Field("lastState", &Clickable::lastState)
        .Method("SetToggleOn", &Clickable::SetToggleOn);
}

bool Clickable::IsHitAt(engine::Vec2 screenPoint) const {
    engine::Collider2D* area = interactionArea.get();
    engine::Camera* cam = engine::Camera::main();
    if (!area || !cam) return false;
    // Whatever collider the ray meets first, the point counts when it lies inside the area:
    // a collider in front of the button that covers it there still presses it.
    engine::RaycastHit2D hit = engine::Physics2D::GetRayIntersection(
        cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}));
    return hit && area->OverlapPoint(hit.point);
}

void Clickable::Start() {
    plug = GetComponent<Plug>();
    if (!interactionArea && !reportedNoArea_) {
        reportedNoArea_ = true;
        engine::Log::Error("Clickable '" + gameObject()->path() +
                           "' has no interactionArea: it can never be pressed");
    }
    // The pointing hand shows over the button.
    PointerManager::RegisterMouseOverSource(this);
    input_ = Game::input();
    if (InputManager* in = input_.get()) {
        // The callbacks hold a Ref instead of this, so one that runs after the button is gone
        // finds null and does nothing.
        engine::Ref<Clickable> self = this;
        startId_ = in->OnStartTouch.Add([self](const TouchReferencePtr& t) {
            if (Clickable* c = self.get()) c->OnStartTouch(t);
        });
        endId_ = in->OnEndTouch.Add([self](const TouchReferencePtr& t) {
            if (Clickable* c = self.get()) c->OnEndTouch(t);
        });
    } else {
        engine::Log::Error("Clickable '" + gameObject()->path() +
                           "' found no input manager: it can never be pressed");
    }
    // Brings lastState in line with the start state (a designer value that differs plays).
    SoundCheck();
}

void Clickable::OnStartTouch(const TouchReferencePtr& touch) {
    InputManager* in = input_.get();
    if (!touch || !in || !in->inputEnabled) return;
    if (IsHitAt(touch->position)) wasPressStarted = true;
}

void Clickable::OnEndTouch(const TouchReferencePtr& touch) {
    InputManager* in = input_.get();
    if (!touch || !in || !in->inputEnabled) return;
    // Any ending touch completes the press, not only the one that began it.
    if (!wasPressStarted) return;
    // Cleared before the hit test, so a press dragged off the area and let go there ends without a
    // click.
    wasPressStarted = false;
    if (!IsHitAt(touch->position)) return;
    // Flipped while the button is still down (state 2), so the flip itself is silent.
    if (isToggleSwitch) SetToggleOn(!toggleOn_);
    engine::Ref<Clickable> self = this;
    SceneExtensions::DoActionAtEndOfFrame(this, [self] {
        if (Clickable* c = self.get()) c->onPress.Invoke();
    });
}

void Clickable::Update() {
    // A button on a plug works only while the plug sits in a socket.
    if (Plug* p = plug.get(); p && !p->isPluggedOrFixed()) {
        // Runs on each frame spent unplugged, so a press begun in that time is dropped and cannot
        // complete once the plug goes in. A toggle that was on is switched off as well.
        ResetState();
        return;
    }
    // The mouse is tried first; the touches are searched only when it misses, and one over the
    // area is enough.
    isHit = engine::Input::mousePresent() && IsHitAt(engine::Input::mousePosition());
    if (!isHit) {
        if (InputManager* in = input_.get()) {
            for (int id : in->fingerIds) {
                TouchReferencePtr t = in->GetTouchReference(id);
                if (t && !t->ignoreInput && IsHitAt(t->position)) {
                    isHit = true;
                    break;
                }
            }
        }
    }
    // While the press lasts, sliding off the area releases the button and sliding back on holds it
    // down again, each with its event.
    SetIsDown(isHit && wasPressStarted);
}

void Clickable::SetIsDown(bool value) {
    if (value == isDown) return;
    isDown = value;
    SoundCheck();
    engine::Ref<Clickable> self = this;
    // The new value is captured, so the event raised fits this change even if isDown has flipped
    // again by the end of the frame.
    SceneExtensions::DoActionAtEndOfFrame(this, [self, value] {
        Clickable* c = self.get();
        if (!c) return;
        if (value)
            c->onDown.Invoke();
        else
            c->onRelease.Invoke();
    });
}

void Clickable::SetToggleOn(bool value) {
    if (value == toggleOn_) return;
    toggleOn_ = value;
    SoundCheck();
    // An object that is already inactive, as when OnDisable resets the button of a deactivated
    // object, raises the event directly instead of queueing it.
    if (!gameObject()->activeInHierarchy()) {
        onToggle.Invoke();
        return;
    }
    engine::Ref<Clickable> self = this;
    SceneExtensions::DoActionAtEndOfFrame(this, [self] {
        if (Clickable* c = self.get()) c->onToggle.Invoke();
    });
}

// Plays by the direction of the change since the last check; an equal state is silent. A click on
// a switch that is off runs 0, 2, 1: downSound when held, upSound when let go. The next click runs
// 1, 2, 0 with the same two sounds.
void Clickable::SoundCheck() {
    int s = buttonState();
    const engine::AssetRef<SoundDefinition>* sound = s > lastState   ? &downSound
                                                     : s < lastState ? &upSound
                                                                     : nullptr;
    if (sound)
        if (SoundDefinition* def = sound->get()) def->Play(gameObject(), 1.0f, 1.0f);
    lastState = s;
}

// The toggle goes off before the hold ends. For a button both on and held the state then drops
// from 2 to 0 with one upSound; the other order would pass 2, 1, 0 and play it twice.
void Clickable::ResetState() {
    wasPressStarted = false;
    isHit = false;
    if (toggleOn_) SetToggleOn(false);
    SetIsDown(false);
}

void Clickable::OnDisable() {
    ResetState();
}

void Clickable::OnDestroy() {
    PointerManager::UnregisterMouseOverSource(this);
    Unsubscribe();
}

void Clickable::Unsubscribe() {
    if (InputManager* in = input_.get()) {
        in->OnStartTouch.Remove(startId_);
        in->OnEndTouch.Remove(endId_);
    }
    input_ = nullptr;
}

}  // namespace game
