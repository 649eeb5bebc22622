/*
 * Steers two horizontal and two vertical slider motors from one state, which the animation
 * controllers' events change. OnAnimationEvent only stores the new state; the next FixedUpdate
 * sees that it differs from initState and applies it once. In State::Start the horizontal pair is
 * also kept mirrored at every step, and taking or letting go of a cable moves the vertical pair.
 * Start's subscriptions are kept so that OnDestroy can remove them.
 */
#include "game/joints/SyncMotorTarget.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "game/input/PhysicsGrabObject.h"
#include "game/input/PhysicsTouchInput.h"
#include "game/props/Cable.h"

namespace game {

ENGINE_REGISTER(SyncMotorTarget)

void SyncMotorTarget::Reflect(engine::Reflector<SyncMotorTarget>& r) {
    r.Field("targetLeft", &SyncMotorTarget::targetLeft)
        .Field("targetRight", &SyncMotorTarget::targetRight)
        .Field("motorVLeft", &SyncMotorTarget::motorVLeft)
        .Field("motorVRight", &SyncMotorTarget::motorVRight)
        .Field("offset", &SyncMotorTarget::offset)
        .Field("coupleAnim", &SyncMotorTarget::coupleAnim)
        .Field("leftAnim", &SyncMotorTarget::leftAnim)
        .Field("rightAnim", &SyncMotorTarget::rightAnim)
        .Field("state", &SyncMotorTarget::state);
}

bool SyncMotorTarget::IsCableHeld() {
    InputManager* input = Game::input();
    if (!input) return false;
    for (int id : input->fingerIds) {
        // Goes from the finger's touch to its grab, then to the body on the grab's joint. The
        // Cable may sit on that body's object or on a parent.
        PhysicsGrabObject* grab = PhysicsTouchInput::GetGrabObject(input->GetTouchReference(id));
        if (!grab || !grab->joint) continue;
        engine::Rigidbody2D* held = grab->joint->connectedBody();
        if (held && held->GetComponentInParent<Cable>()) return true;
    }
    return false;
}

// A name not listed here leaves the state as it is.
void SyncMotorTarget::OnAnimationEvent(const std::string& name) {
    if (name == "connect")
        state = State::Connect;
    else if (name == "pull")
        state = State::Pull;
    else if (name == "disconnect")
        state = State::Disconnect;
    else if (name == "disconnected")
        state = State::Disconnected;
}

void SyncMotorTarget::Start() {
    // Each handler checks this Ref, so an event raised after the component is gone does nothing.
    engine::Ref<SyncMotorTarget> self(this);
    for (const auto& c : {coupleAnim, leftAnim, rightAnim}) {
        SpriteAnimationControllerBase* controller = c.get();
        if (!controller) continue;
        engine::EventId id = controller->OnAnimationEvent.Add([self](const std::string& name) {
            if (SyncMotorTarget* s = self.get()) s->OnAnimationEvent(name);
        });
        subscriptions_.push_back({controller, id});
    }
}

void SyncMotorTarget::OnDestroy() {
    for (Subscription& s : subscriptions_)
        if (SpriteAnimationControllerBase* c = s.controller.get()) c->OnAnimationEvent.Remove(s.id);
    subscriptions_.clear();
}

void SyncMotorTarget::SetHorizontalMotors(float motorSpeed, float motorForce) {
    for (SliderMotorTarget* m : {targetLeft.get(), targetRight.get()}) {
        if (!m) continue;
        m->speed = motorSpeed;
        m->force = motorForce;
    }
}

void SyncMotorTarget::AnimateVertical(float to) {
    for (SliderMotorTarget* m : {motorVLeft.get(), motorVRight.get()})
        if (m) m->AnimateTo(to);
}

void SyncMotorTarget::ApplyState(State s) {
    switch (s) {
        case State::Start:
            SetHorizontalMotors(50, 1500);
            break;
        case State::Pull:
            // Pull sets no new horizontal target; it changes the horizontal speed and force and
            // sends the vertical motors to their upper limit.
            SetHorizontalMotors(50, 800);
            AnimateVertical(1);
            break;
        case State::Connect:
            SetHorizontalMotors(50, 800);
            // Left at 1 and right at 0 is the mirrored pair that b = 1 would give in State::Start.
            if (targetLeft) targetLeft->AnimateTo(1);
            if (targetRight) targetRight->AnimateTo(0);
            break;
        case State::Disconnect:
            SetHorizontalMotors(100, 2000);
            break;
        case State::Disconnected:
            SetHorizontalMotors(1000, 800);
            break;
        case State::None:
            break;
    }
}

void SyncMotorTarget::FixedUpdate() {
    bool held = IsCableHeld();
    // Applied only on a change: repeated at each step, AnimateTo would cancel and restart its
    // glide before it got anywhere.
    if (state != initState) {
        ApplyState(state);
        initState = state;
    }
    if (state == State::Start) {
        if (targetLeft && targetRight) {
            // The partner that is ahead sets the pace; the other is drawn after it.
            float t = std::max(targetLeft->normalizedTranslation(),
                               1 - targetRight->normalizedTranslation());
            // Halves the gap to t at each step. With left at 0.3 and right at 0.4, t is max(0.3,
            // 0.6) = 0.6, so a stored 0.8 becomes 0.7, then 0.65.
            maxWithoutOffset = t + (maxWithoutOffset - t) * 0.5f;
            // While held, the target lies offset away from the leading slider and moves along with
            // it: t = 0.6 and an offset of 0.1 send left to 0.7 and right to 0.3.
            // SliderMotorTarget clamps values outside 0 to 1.
            float b = held ? t + offset : maxWithoutOffset;
            targetLeft->targetPosition = b;
            targetRight->targetPosition = 1 - b;
        }
        // Acts only on the step where the hold begins or ends, so each glide can run its course.
        if (held && !lastCableClicked) AnimateVertical(1);
        if (!held && lastCableClicked) AnimateVertical(0);
    }
    // Updated in every state, so a cable already held when State::Start is entered does not count
    // as newly taken.
    lastCableClicked = held;
}

}  // namespace game
