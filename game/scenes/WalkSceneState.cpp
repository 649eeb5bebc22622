/*
 * Lets the player throw two pins about while the character walks after the one dropped last.
 * Update applies the forces and view rules to the pins; OnAnimationFinished picks the next clip
 * whenever one ends, using the distances measured in OnEnterState. When both pins are out on the
 * same side, the camera first jumps after them; later the character walks out and DelayedCut
 * stages its arrival. Pins out on opposite sides lead straight to Finish. The shared state value
 * keeps these phases apart.
 */
#include "game/scenes/WalkSceneState.h"

#include <cmath>
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Camera.h"
#include "game/animation/AnimationManager.h"
#include "game/animation/SpriteUtils.h"
#include "game/camera/MainCamera.h"
#include "game/core/Game.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/input/InputManager.h"
#include "game/scenes/SceneScriptUtils.h"
#include "game/scenes/TalkHandOver.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(WalkSceneState)

void WalkSceneState::Reflect(engine::Reflector<WalkSceneState>& r) {
    r.Field("pin1", &WalkSceneState::pin1)
        .Field("pin2", &WalkSceneState::pin2)
        .Field("character", &WalkSceneState::character)
        .Field("pinsOnGround", &WalkSceneState::pinsOnGround)
        .Field("minWalkDist", &WalkSceneState::minWalkDist)
        .Field("stopDist", &WalkSceneState::stopDist)
        .Field("walkLoopDist", &WalkSceneState::walkLoopDist)
        .Field("delayedCutDirection", &WalkSceneState::delayedCutDirection)
        .Field("state", &WalkSceneState::state)
        .Field("cutCount", &WalkSceneState::cutCount);
}

namespace {

constexpr const char* kWalkSide = "anim-side";
constexpr const char* kWalkIdle = "anim-sexchange-idle";
constexpr const char* kWalkLoopAnim = "anim-walk-loop-walk";

bool WalkEndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// |x| of an animation's whole travel, in world units; 0 (with an error) when it is missing.
float WalkTravelX(AnimationManager* animations, const char* name) {
    SpriteAnimation* anim = animations ? animations->FindAnimation(name) : nullptr;
    if (!anim) {
        engine::Log::Error(std::string("WalkSceneState: no animation '") + name + "' to measure");
        return 0;
    }
    // The sign is dropped because the clip's travel is used as a length; OnAnimationFinished
    // accounts for the facing itself.
    return std::abs(SpriteUtils::GetAddedWorldOffsets(*anim, 0).x);
}

engine::Camera* WalkMainCam() {
    MainCamera* main = MainCamera::instance();
    return main && main->cam ? main->cam.get() : engine::Camera::main();
}

void SetWalkPinActive(const engine::Ref<Pin>& pin, bool active) {
    if (Pin* p = pin.get()) SceneExtensions::SetActiveWithCheck(p->gameObject(), active);
}

}  // namespace

// 0 is the left edge of the view and 1 the right. Without a camera or body the result is 0.5,
// which counts as visible, so no out-of-view rule acts on such a pin.
float WalkSceneState::ViewportX(const Pin& pin) {
    engine::Camera* cam = WalkMainCam();
    engine::Rigidbody2D* body = pin.physicObj.get();
    if (!cam || !body) return 0.5f;
    engine::Vec2 p = body->position();
    return cam->WorldToViewportPoint({p.x, p.y, 0}).x;
}

bool WalkSceneState::IsVisibleInCamera(const Pin& pin) {
    float v = ViewportX(pin);
    return v >= 0 && v <= 1;
}

bool WalkSceneState::IsRightOfCamera(const Pin& pin) {
    return ViewportX(pin) > 1;
}

bool WalkSceneState::IsLeftOfCamera(const Pin& pin) {
    return ViewportX(pin) < 0;
}

void WalkSceneState::OnEnterState() {
    ObjectFSMState::OnEnterState();
    AnimationManager* animations = GameScene::animationManager();
    if (!animations) animations = AnimationManager::current();
    stopDist = WalkTravelX(animations, "anim-walk-stop-side");
    walkLoopDist = WalkTravelX(animations, kWalkLoopAnim);
    // The shortest possible walk is one start clip and one stop clip. If they travel 2 and 1.5
    // units, a target within 3.5 units is not walked to.
    minWalkDist = stopDist + WalkTravelX(animations, "anim-side-leave-walk");

    Character* figure = character.get();
    if (figure) {
        figure->QueueAction("anim-sexchange-crouch-reverse");
        figure->QueueAction("anim-sexchange-turn-reverse");
        figure->QueueAction(kWalkIdle);
    } else {
        engine::Log::Error(DebugName() + ": no character to walk");
    }
    for (const engine::Ref<Pin>* pin : {&pin1, &pin2}) {
        SetWalkPinActive(*pin, true);
        if (Pin* p = pin->get())
            if (engine::Rigidbody2D* body = p->physicObj.get())
                body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    // Clears what an earlier entry may have left, so a drop is not reported twice.
    Unsubscribe();
    listener_.Subscribe(figure, [this](const std::string& a) { OnAnimationFinished(a); });
    auto subscribe = [this](Pin* p, engine::EventId& id, engine::Ref<Pin>& to) {
        if (!p) return;
        id = p->OnDropped.Add([this](Pin* dropped) { OnPinDropped(dropped); });
        // Keeps the pin that holds the handler, so Unsubscribe reaches it even if the field has
        // changed.
        to = p;
    };
    subscribe(pin1.get(), pin1DropId_, pin1Subscribed_);
    subscribe(pin2.get(), pin2DropId_, pin2Subscribed_);
    // The camera stops following, because the rules below judge the pins by where they are in its
    // view.
    if (MainCamera* cam = MainCamera::instance()) cam->SetFollowTarget(nullptr);
}

void WalkSceneState::OnExitState() {
    Unsubscribe();
    SetWalkPinActive(pin1, false);
    SetWalkPinActive(pin2, false);
    ObjectFSMState::OnExitState();
}

void WalkSceneState::OnDestroy() {
    Unsubscribe();
}

void WalkSceneState::Unsubscribe() {
    listener_.Reset();
    if (Pin* p = pin1Subscribed_.get()) p->OnDropped.Remove(pin1DropId_);
    if (Pin* p = pin2Subscribed_.get()) p->OnDropped.Remove(pin2DropId_);
    pin1Subscribed_ = pin2Subscribed_ = nullptr;
    pin1DropId_ = pin2DropId_ = 0;
}

void WalkSceneState::OnPinDropped(Pin* droppedPin) {
    // Once the character is leaving for the cut, a drop no longer changes the target.
    if (!listener_.subscribed() || state != State::FollowPin) return;
    lastDroppedPin = droppedPin;
}

void WalkSceneState::Update() {
    FeedbackTap();
    ClampPinSpeedIfOutOfView(pin1.get());
    ClampPinSpeedIfOutOfView(pin2.get());
    // Runs before the visibility check below, so a character already out of view can start the cut
    // in the same frame.
    OutOfSightRule();
    Character* figure = character.get();
    if (state == State::LeavingForCut && figure && !figure->isVisible()) {
        // The state moves on before the delay starts, so later frames do not schedule a second
        // cut.
        state = State::DelayedCutInitiated;
        engine::Ref<WalkSceneState> self = this;
        SceneExtensions::DelayedAction(this, kCutDelay, [self] {
            if (WalkSceneState* s = self.get()) s->DelayedCut();
        });
    }
    AddForces(pin1.get());
    AddForces(pin2.get());
    ObjectFSMState::Update();
}

void WalkSceneState::FeedbackTap() {
    Character* figure = character.get();
    InputManager* input = Game::input();
    if (!figure || !input || figure->IsBusy()) return;
    // Copied, because the name is needed after the feedback clip has replaced the current action.
    const std::string a = figure->currentAction();
    if (a != kWalkSide && a != kWalkIdle) return;
    engine::Rect r = figure->screenRect();
    // Leaves out the tenth of the rectangle at its low-y end.
    engine::Rect upper{r.x, r.y + 0.1f * r.height, r.width, 0.9f * r.height};
    if (!input->ContainsTouchDown(upper, true)) return;
    figure->StartActionImmediately(a + "-feedback" + std::to_string(engine::Random::Range(1, 4)));
    figure->QueueAction(a);
}

void WalkSceneState::ClampPinSpeedIfOutOfView(Pin* pin) {
    if (!pin || IsVisibleInCamera(*pin)) return;
    engine::Rigidbody2D* body = pin->physicObj.get();
    if (!body) return;
    engine::Vec2 v = body->velocity();
    // Limits the sideways speed but keeps its sign and the vertical speed.
    if (std::abs(v.x) > kMaxOutOfViewSpeed) body->SetVelocity({std::copysign(kMaxOutOfViewSpeed, v.x), v.y});
}

void WalkSceneState::OutOfSightRule() {
    Pin *a = pin1.get(), *b = pin2.get();
    // Waits for a first drop, so pins that start outside the view do not set off a cut.
    if (!a || !b || state != State::FollowPin || !lastDroppedPin) return;
    if (IsVisibleInCamera(*a) || IsVisibleInCamera(*b)) return;
    bool bothRight = IsRightOfCamera(*a) && IsRightOfCamera(*b);
    bool bothLeft = IsLeftOfCamera(*a) && IsLeftOfCamera(*b);
    if (bothRight || bothLeft) {
        // The count before the increase decides: 0 is the first time and moves the camera,
        // anything higher sends the character walking.
        const int before = cutCount++;
        if (before == 0) {
            if (MainCamera* cam = MainCamera::instance()) {
                float side = bothLeft ? -1.0f : 1.0f;
                // Moves by one full view width towards the pins: a pin at viewport 1.3 comes to
                // 0.3, before the inversion.
                cam->transform()->Translate({cam->worldSize().x * side, 0, 0});
                cam->Invert();
            }
            // A drag begun in the old view must not carry on in the new one.
            if (InputManager* input = Game::input()) input->ReleaseAllInput();
        } else {
            delayedCutDirection = bothLeft ? Direction::Left : Direction::Right;
            state = State::LeavingForCut;
        }
        return;
    }
    // Reached only with the pins out on opposite sides, where no single camera jump could follow
    // both.
    Finish();
}

// The sub-scene is ended even when there is no machine to switch.
void WalkSceneState::Finish() {
    if (ObjectFSM* machine = fsm.get()) SwitchToTalkApproach(*machine);
    EndSubScene(this, "shitfinished");
}

void WalkSceneState::AddForces(Pin* pin) {
    if (!pin) return;
    engine::Rigidbody2D* body = pin->physicObj.get();
    if (!body) return;
    const float v = ViewportX(*pin);
    const float now = engine::Time::time();
    // Only the pin dropped last is kicked, when it has nearly come to rest and its interval has
    // passed.
    if (state == State::FollowPin && now - pin->lastForceTime > kKickInterval &&
        pin == lastDroppedPin.get() && body->velocity().magnitude() < kRestSpeed) {
        // A pin lying on an edge is thrown back into view; one just outside, further out.
        if ((v > 0.95f && v < 1.05f) || (v > -0.2f && v <= -0.05f)) {
            // A pin at 1.0 is pushed left into view and one at -0.1 left, further out; the other
            // branch mirrors this, with 0 pushed right into view and 1.1 right, further out.
            body->AddTorque(kKickTorque);
            body->AddForce({-kKickForce, kKickForce});
        } else if ((v > -0.05f && v < 0.05f) || (v >= 1.05f && v < 1.2f)) {
            body->AddTorque(-kKickTorque);
            body->AddForce({kKickForce, kKickForce});
        }
        // Set even when the pin was in neither band, so the next try waits a full interval too.
        pin->lastForceTime = now;
    }
    // Beyond 1.9 a steady pull back acts on either pin in every phase, so neither drifts away for
    // good.
    if (v > 1.9f) body->AddForce({-kFarPull, 0});
    if (v < -1.9f) body->AddForce({kFarPull, 0});
}

void WalkSceneState::OnAnimationFinished(const std::string& anim) {
    Character* figure = character.get();
    Pin* target = lastDroppedPin.get();
    // Chooses only when nothing more is queued, so decisions do not pile up. Before the first drop
    // there is no target and no choice.
    if (!listener_.subscribed() || !figure || !target || figure->IsBusy()) return;
    const float x = figure->transform()->position().x;
    const float o = figure->GetQueuedAnimWorldOffset().x;
    float b = target->lastCollisionPos.x;
    if (state == State::LeavingForCut) {
        MainCamera* cam = MainCamera::instance();
        float camX = cam ? cam->transform()->position().x : x;
        // The pin is replaced by a point 100 units from the camera, far enough that the character
        // keeps walking out of view.
        b = camX + 100.0f * static_cast<float>(delayedCutDirection);
    }
    const int f = figure->queueEndLookDir() == Direction::Right ? 1 : -1;
    // The dead zone gives 0 when the target is practically underfoot, which prevents turning back
    // and forth.
    const int e = b < x - kDeadZone ? -1 : b > x + kDeadZone ? 1 : 0;
    // Distance ahead, measured from where the queued clips end. Facing right at x 2 with no
    // offset, a target at 5 gives 3; one at -1 gives -3, which means behind.
    const float d = (b - (x + o)) * static_cast<float>(f);
    const bool turn = e != 0 && e != f;
    if (anim == kWalkIdle) {
        figure->QueueAction(e == f ? "anim-sexchange-idle-side" : "anim-sexchange-idle-turn-side");
    } else if (WalkEndsWith(anim, "-walk")) {
        // With a stop of 1.5 and a loop of 2, anything under 3.5 stops now, since another loop
        // would leave less than the stop needs. A negative distance stops too.
        if (d < stopDist + walkLoopDist)
            figure->QueueAction("anim-walk-stop-side");
        else
            figure->QueueAction(turn ? "anim-walk-turn-walk" : kWalkLoopAnim);
    } else if (WalkEndsWith(anim, "-side")) {
        if (turn)
            figure->QueueAction("anim-side-turn-side");
        else
            figure->QueueAction(d > minWalkDist ? "anim-side-leave-walk" : kWalkSide);
    }
}

void WalkSceneState::DelayedCut() {
    SetWalkPinActive(pin1, false);
    SetWalkPinActive(pin2, false);
    Character* figure = character.get();
    if (!figure) return;
    figure->SetLookDir(delayedCutDirection);
    figure->StartActionImmediately(kWalkLoopAnim);
    // Four loops in all, so the character has a stretch to walk before it stops at the arrival
    // point.
    for (int i = 0; i < 3; ++i) figure->QueueAction(kWalkLoopAnim);
    engine::Ref<engine::GameObject> ground = pinsOnGround;
    // The callback hides the pins on the ground, which are shown further down, before the clip
    // that plugs them in.
    figure->QueueAction(delayedCutDirection == Direction::Left ? "anim-walk-stop-turn-sexchange-idle"
                                                               : "anim-walk-stop-sexchange-idle",
                        [ground] {
                            if (engine::GameObject* g = ground.get()) g->SetActive(false);
                        });
    figure->QueueAction("anim-sexchange-plugpins");
    engine::Ref<WalkSceneState> self = this;
    figure->QueueAction("anim-sexchange-idlewait", [self] {
        // The talk is reached through this callback, so the queue has to play through to its last
        // clip.
        if (WalkSceneState* s = self.get()) s->Finish();
    });
    // Taken after everything is queued, because the offset must include the whole walk. The camera
    // and the ground pins can then wait where the character will stop.
    const engine::Vec3 arrival = figure->transform()->position() + figure->GetQueuedAnimWorldOffset();
    if (MainCamera* cam = MainCamera::instance()) {
        engine::Transform* t = cam->transform();
        // Only x and y move; the camera keeps its own depth.
        t->SetPosition({arrival.x, arrival.y, t->position().z});
        cam->Invert();
    }
    if (InputManager* input = Game::input()) input->ReleaseAllInput();
    if (engine::GameObject* g = pinsOnGround.get()) {
        g->SetActive(true);
        g->transform()->SetPosition(arrival);
        // Mirrors the ground pins to match a character that ends facing right.
        if (figure->queueEndLookDir() == Direction::Right) g->transform()->SetLocalScale({-1, 1, 1});
    }
}

}  // namespace game
