/*
 * Turns held touch into progress from 0 to 2 and drives two pins, the figure's clips and a looping
 * level of sound from it. Entry resets the progress, queues the squat and starts the sound; the
 * end of the crouch clip sets started, and from then on Update adds time while the figure is
 * touched. UpdatePinPositions maps the shared progress to both pins, moving them while kinematic
 * and releasing them to physics at their limits. Once progress reaches 2, a last clip plays and
 * its callback switches the machine to the walk.
 */
#include "game/scenes/SexChangeStateShit.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Game.h"
#include "game/core/ObjectFSM.h"
#include "game/input/InputManager.h"
#include "game/scenes/WalkSceneState.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(SexChangeStateShit)

void SexChangeStateShit::Reflect(engine::Reflector<SexChangeStateShit>& r) {
    r.Field("character", &SexChangeStateShit::character)
        .Field("shitTime", &SexChangeStateShit::shitTime)
        .Field("shitProgress", &SexChangeStateShit::shitProgress)
        .Field("finished", &SexChangeStateShit::finished)
        .Field("started", &SexChangeStateShit::started)
        .Field("pin1", &SexChangeStateShit::pin1)
        .Field("pin2", &SexChangeStateShit::pin2)
        .Field("startTransform", &SexChangeStateShit::startTransform)
        .Field("endTransform", &SexChangeStateShit::endTransform)
        .Field("sound", &SexChangeStateShit::sound);
}

namespace {

void SetShitPinActive(const engine::Ref<Pin>& pin, bool active) {
    if (Pin* p = pin.get()) SceneExtensions::SetActiveWithCheck(p->gameObject(), active);
}

}  // namespace

void SexChangeStateShit::OnEnterState() {
    // The flags and progress are reflected fields that keep their values between visits, so each
    // entry has to start them over.
    finished = started = false;
    shitProgress = 0;
    Character* figure = character.get();
    if (!figure) engine::Log::Error(DebugName() + ": no character to press out the pins");
    if (figure) figure->showOverlay = true;
    SetShitPinActive(pin1, false);
    SetShitPinActive(pin2, false);
    // At progress 0 both pins go to the start: the first gets t = 0, the second t = -1, which
    // PlacePin clamps to 0.
    UpdatePinPositions();
    if (figure) {
        figure->QueueAction("anim-sexchange-turn");
        figure->QueueAction("anim-sexchange-crouch");
        figure->QueueAction("anim-sexchange-press-idle");
        listener_.Subscribe(figure, [this](const std::string& a) { OnAnimationFinished(a); });
    }
    playingSound = nullptr;
    if (SoundDefinition* def = sound.get(); def && figure)
        if (SoundInstance* s = def->Play(figure->gameObject(), 0, 0)) {
            // The sound outlives the sub-scene's visits: this state steers and ends it.
            s->destroyWhenOwnerInactiveOrDestroyed = false;
            playingSound = s;
            // The id is kept with the instance because Sound() needs both to tell this playback
            // from a later one on the same instance.
            soundPlayId_ = s->playId();
        }
    ObjectFSMState::OnEnterState();
}

void SexChangeStateShit::OnExitState() {
    listener_.Reset();
    if (Character* figure = character.get()) figure->showOverlay = false;
    if (SoundInstance* s = Sound()) s->StopAndDestroy();
    playingSound = nullptr;
    ObjectFSMState::OnExitState();
}

void SexChangeStateShit::OnDestroy() {
    listener_.Reset();
}

SoundInstance* SexChangeStateShit::Sound() const {
    SoundInstance* s = playingSound.get();
    return s && s->IsPlay(soundPlayId_) ? s : nullptr;
}

void SexChangeStateShit::OnAnimationFinished(const std::string& anim) {
    // Only the end of the crouch opens the pressing. The turn before it and the idle after it also
    // arrive here and are ignored.
    if (!listener_.subscribed() || anim != "anim-sexchange-crouch") return;
    started = true;
    SetShitPinActive(pin1, true);
    UpdatePinPositions();
}

void SexChangeStateShit::Update() {
    // Serves as the target for the sound's volume and pitch below: 1 in a frame that counts as
    // pressing, otherwise 0.
    float pressing = 0;
    Character* figure = character.get();
    InputManager* input = Game::input();
    if (started && !finished && figure && input) {
        if (input->ContainsTouch(figure->screenRect(), true)) {
            // Looking at the last queued action limits the clip change to the moment the touch
            // begins. Without it the press clip would restart in every touched frame.
            if (figure->queueEndAction() == "anim-sexchange-press-idle")
                figure->StartActionImmediately("anim-sexchange-press");
            // Progress is time divided by the seconds per pin: with shitTime 3, holding for 1.5
            // seconds adds 0.5, half of one pin's way.
            shitProgress += engine::Time::deltaTime() / shitTime;
            UpdatePinPositions();
            pressing = 1;
        } else if (figure->queueEndAction() == "anim-sexchange-press") {
            figure->StartActionImmediately("anim-sexchange-press-idle");
        }
        if (shitProgress >= 2) {
            // The callback holds a Ref and checks it, because the state may be gone by the time
            // the clip has ended.
            engine::Ref<SexChangeStateShit> self = this;
            figure->StartActionImmediately("anim-sexchange-press-wait", [self] {
                if (SexChangeStateShit* s = self.get())
                    if (ObjectFSM* machine = s->fsm.get()) machine->SetStateByType<WalkSceneState>();
            });
            // Closes the block above, so the waiting clip and its state change are started once
            // and further touches no longer count.
            finished = true;
        }
    }
    if (SoundInstance* s = Sound()) {
        float dt = engine::Time::deltaTime();
        // Each frame covers a part of the remaining distance to the target. With dt 0.02 the
        // volume factor is 0.16, so a press from silence gives 0.16, then about 0.29; the pitch
        // factor is 0.04, so pitch follows more slowly. This also runs while not pressing, which
        // fades the sound out.
        s->SetNormalizedVolume(engine::Mathf::Lerp(s->normalizedVolume(), pressing, 8 * dt));
        s->SetNormalizedPitch(engine::Mathf::Lerp(s->normalizedPitch(), pressing, 2 * dt));
    }
    ObjectFSMState::Update();
}

void SexChangeStateShit::PlacePin(Pin& pin, float t) const {
    engine::Rigidbody2D* body = pin.physicObj.get();
    engine::Transform *from = startTransform.get(), *to = endTransform.get();
    if (!body || !from || !to) return;
    // Clamping lets callers pass progress outside the pin's own range, such as p - 1 for the
    // second pin before its turn.
    t = engine::Mathf::Clamp01(t);
    engine::Vec3 a = from->position(), b = to->position();
    body->SetPosition({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    body->SetRotation(engine::Mathf::LerpAngle(from->rotation(), to->rotation(), t));
}

void SexChangeStateShit::DropPin(Pin& pin, float torque) {
    engine::Rigidbody2D* body = pin.physicObj.get();
    if (!body) return;
    // Going dynamic hands the body to physics and also marks the pin as dropped, since
    // UpdatePinPositions tests isKinematic before it drops one.
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->AddTorque(torque);
}

void SexChangeStateShit::UpdatePinPositions() {
    const float p = shitProgress;
    if (Pin* first = pin1.get()) {
        engine::Rigidbody2D* body = first->physicObj.get();
        if (p < 1) {
            PlacePin(*first, p);
        } else if (body && body->isKinematic()) {
            DropPin(*first, kDropTorque);
            engine::Ref<engine::Rigidbody2D> dropped = body;
            SceneExtensions::DelayedAction(this, kFrontLayerDelay, [dropped] {
                if (engine::Rigidbody2D* b = dropped.get())
                    if (auto* r = b->gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true))
                        r->sortingLayerName = "Front2";
            });
            engine::Ref<SexChangeStateShit> self = this;
            SceneExtensions::DelayedAction(this, kSecondPinDelay, [self] {
                SexChangeStateShit* s = self.get();
                if (!s) return;
                // Pressing goes on counting during the delay, so progress is set back to 1 to
                // start the second pin from its beginning. With shitTime 3, a finger held through
                // the 0.5 seconds would otherwise have it about a sixth of the way out when it
                // appears.
                s->shitProgress = 1;
                SetShitPinActive(s->pin2, true);
                s->UpdatePinPositions();
            });
        }
    }
    if (Pin* second = pin2.get()) {
        engine::Rigidbody2D* body = second->physicObj.get();
        // The second pin uses the upper half of the progress: 1.25 gives t = 0.25. It drops only
        // above 2, with the torque turned the other way.
        if (p <= 2)
            PlacePin(*second, p - 1);
        else if (body && body->isKinematic())
            DropPin(*second, -kDropTorque);
    }
}

}  // namespace game
