/*
 * Runs the hand, the finger and the view from a few shared flags. EnterHand queues the hand's
 * clips, OnPlug ends its physical phase, and the template end of the hand's controller calls
 * OnPuppetClear, which brings the finger out. From then on the finger's current action, read by
 * fingerOut, decides both what a press does and how LateUpdate sets the view.
 */
#include "game/scenes/HandSchalterState.h"

#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/SpriteAnimationControllerQueued.h"
#include "game/animation/SpriteAnimationRenderer.h"
#include "game/audio/MusicPlayer.h"
#include "game/camera/MainCamera.h"
#include "game/core/Progress.h"
#include "game/core/SubSceneState.h"
#include "game/puppets/FingerPuppet.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/scenes/SceneScriptUtils.h"

namespace game {

ENGINE_REGISTER(HandSchalterState)

void HandSchalterState::Reflect(engine::Reflector<HandSchalterState>& r) {
    r.Field("hand", &HandSchalterState::hand)
        .Field("finger", &HandSchalterState::finger)
        .Field("socket", &HandSchalterState::socket)
        .Field("canvas", &HandSchalterState::canvas)
        .Field("end", &HandSchalterState::end)
        .Method("OnPlug", &HandSchalterState::OnPlug)
        .Method("EnterHand", &HandSchalterState::EnterHand)
        .Method("OnPressButton", &HandSchalterState::OnPressButton)
        .Method("SetEnd", &HandSchalterState::SetEnd);
}

void HandSchalterState::OnEnterState() {
    InteractiveObject* h = hand.get();
    if (!h || !finger) {
        engine::Log::Error(DebugName() + ": needs a 'hand' and a 'finger'");
    } else {
        // The hand is emptied before the subscription is made, so a template end raised by this
        // switch does not bring the finger out.
        h->StartActionImmediately("anim-empty");
        Unsubscribe();
        if (SpriteAnimationControllerQueued* c = h->animationController.get()) {
            handController_ = c;
            templateEndId_ = c->OnTemplateEnd.Add([this] { OnPuppetClear(); });
        }
    }
    buttonOn = true;
    ObjectFSMStateOf<InteractiveObject>::OnEnterState();
}

void HandSchalterState::OnExitState() {
    Unsubscribe();
    buttonOn = false;
    ObjectFSMStateOf<InteractiveObject>::OnExitState();
}

void HandSchalterState::OnDestroy() {
    Unsubscribe();
}

// Works from the controller remembered on entry, not from hand, so the handler is removed where it
// was added even if hand has changed since. Safe to call twice, as an id of 0 means no
// subscription.
void HandSchalterState::Unsubscribe() {
    if (SpriteAnimationControllerQueued* c = handController_.get())
        if (templateEndId_) c->OnTemplateEnd.Remove(templateEndId_);
    handController_ = nullptr;
    templateEndId_ = 0;
}

void HandSchalterState::OnPlug() {
    InteractiveObject* h = hand.get();
    if (!h) return;
    if (auto* puppet = h->GetComponentInChildren<PhysicalPuppet>()) puppet->FinishPhysics(0.5f);
}

void HandSchalterState::OnPuppetClear() {
    if (InteractiveObject* f = finger.get()) f->StartActionImmediately(kFingerPuppetAnim);
    buttonOn = true;
}

void HandSchalterState::EnterHand() {
    if (handEntered) return;
    InteractiveObject* h = hand.get();
    if (!h) return;
    // Set only once a hand is found, so a call without one does not use up the single entry.
    handEntered = true;
    h->QueueAction("anim-handR-plug-puppet");
    h->QueueAction("anim-handR_grab-handR_open");
    h->QueueAction("anim-handR_open-move-handR_open");
}

bool HandSchalterState::fingerOut() const {
    InteractiveObject* f = finger.get();
    return f && f->currentAction() == kFingerPuppetAnim;
}

void HandSchalterState::LateUpdate() {
    MainCamera* camera = MainCamera::instance();
    if (!camera) return;
    Plug* s = socket.get();
    // Until the hand enters, the switch decides: plugged and on gives the normal view, and a press
    // that turns it off inverts it. Once the hand has entered, the view stays inverted until the
    // finger shows.
    if (s && s->isPluggedOrFixed() && buttonOn && !handEntered)
        camera->SetIsInverted(false);
    else
        camera->SetIsInverted(!fingerOut());
}

FingerPuppet* HandSchalterState::ActiveFingerPuppet() const {
    InteractiveObject* f = finger.get();
    SpriteAnimationRenderer* r = f ? f->animationRenderer.get() : nullptr;
    AnimationTemplateInstance* instance = r ? r->activeTemplateInstance.get() : nullptr;
    return instance ? instance->GetComponent<FingerPuppet>() : nullptr;
}

void HandSchalterState::OnPressButton() {
    buttonOn = !buttonOn;
    if (end) {
        if (engine::GameObject* c = canvas.get(); c && !c->activeSelf()) c->SetActive(true);
        if (SubSceneState* sub = SubSceneState::Of(this)) sub->SetShowPauseButton(false);
    }
    // Without the finger a press only toggles buttonOn, which LateUpdate reads, and is not
    // counted.
    if (!fingerOut()) return;
    count += 1;
    if (MusicPlayer* music = MusicPlayer::instance()) music->Pause();
    FingerPuppet* puppet = ActiveFingerPuppet();
    if (!puppet) {
        engine::Log::Error(DebugName() + ": the finger shows '" + std::string(kFingerPuppetAnim) +
                           "' but has no FingerPuppet in its template instance");
    } else {
        puppet->SetStiff(!puppet->stiff());
    }
    // Tested for equality, so a third press does not end the sub-scene or raise the progress
    // again. The toggle above may have just made the puppet limp, hence the forced stiffness here.
    if (count == kLastPress) {
        if (puppet) puppet->SetStiffImmediately();
        EndSubScene(this, "endtitle");
        Progress::SetLevelProgress(Progress::levelProgress() + 1);
    }
}

}  // namespace game
