/*
 * Runs one conversation from its first line to the walk-off. Entering subscribes to the Dialog's
 * three events and starts it; the events animate the speaker and finally queue the ending's
 * animations. From then on Update waits for the NPC to leave the view, and AfterNpcGone either
 * returns to TalkApproachState or ends the sub-scene. dialogFinished, bothGone_ and npcOutOfScreen
 * together make sure that this last step is taken once per visit.
 */
#include "game/dialogue/TalkState.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "game/audio/AtmoManager.h"
#include "game/audio/SoundDefinition.h"
#include "game/camera/MainCamera.h"
#include "game/characters/Character.h"
#include "game/core/GameScene.h"
#include "game/core/ObjectFSM.h"
#include "game/dialogue/Dialog.h"
#include "game/dialogue/TalkApproachState.h"
#include "game/scenes/SceneScriptUtils.h"
#include "game/util/SceneExtensions.h"

namespace game {

ENGINE_REGISTER(TalkState)

namespace {

void SetTalkAtmo(AtmoType type) {
    if (AtmoManager* atmo = GameScene::atmoManager()) atmo->SetActiveAtmo(type);
}

}  // namespace

void TalkState::Reflect(engine::Reflector<TalkState>& r) {
    r.Field("player", &TalkState::player)
        .Field("npc", &TalkState::npc)
        .Field("dialog", &TalkState::dialog)
        .Field("switchSound", &TalkState::switchSound)
        .Method("SwitchOff", &TalkState::SwitchOff);
}

void TalkState::OnEnterState() {
    ObjectFSMState::OnEnterState();
    // The same state object is entered for every meeting, so flags left from the last one would
    // let Update act before this talk has ended.
    npcOutOfScreen = false;
    dialogFinished = false;
    bothGone_ = true;
    Unsubscribe();
    Dialog* d = dialog.get();
    if (!d || !player || !npc) {
        engine::Log::Error(DebugName() + ": the player, the NPC and the dialog must all be set");
        return;
    }
    // The handlers are attached before StartTalking, so events raised during that call are not
    // missed.
    startId_ = d->OnStartTalking.Add([this](Character* c) { OnStartTalking(c); });
    endId_ = d->OnEndTalking.Add([this](Character* c) { OnEndTalking(c); });
    endedId_ = d->OnDialogEnded.Add([this](DialogEndingType t) { OnDialogEnded(t); });
    subscribedTo_ = d;
    d->gameObject()->SetActive(true);
    d->StartTalking(player.get(), npc.get());
    SetTalkAtmo(AtmoType::Birds);
}

void TalkState::OnExitState() {
    Unsubscribe();
    ObjectFSMState::OnExitState();
}

void TalkState::OnDestroy() {
    Unsubscribe();
}

// Works on the dialog that was really subscribed to, not on the `dialog` field. Clearing the
// reference makes a second call harmless, as when OnDestroy follows OnExitState.
void TalkState::Unsubscribe() {
    if (Dialog* d = subscribedTo_.get()) {
        d->OnStartTalking.Remove(startId_);
        d->OnEndTalking.Remove(endId_);
        d->OnDialogEnded.Remove(endedId_);
    }
    subscribedTo_ = nullptr;
}

// Whoever is not the player gets the NPC's animation.
void TalkState::OnStartTalking(Character* character) {
    if (!character) return;
    character->StartActionImmediately(character == player.get() ? "anim-talkpc-talk-talkpc"
                                                                : "anim-talknpc-talk-talknpc");
}

void TalkState::OnEndTalking(Character* character) {
    if (!character) return;
    character->StartActionImmediately(character == player.get() ? "anim-talkpc" : "anim-talknpc");
}

// Queues the ending rather than starting it, so the animation now playing is not cut off. The type
// is kept because AfterNpcGone chooses by it later.
void TalkState::OnDialogEnded(DialogEndingType type) {
    endingType = type;
    Character* p = player.get();
    Character* n = npc.get();
    if (!p || !n) return;
    // The callbacks run later, so they hold a Ref and test it instead of using a bare `this`.
    engine::Ref<TalkState> self(this);
    auto switchOff = [self] {
        if (self) self->SwitchOff();
    };
    switch (type) {
        // The NPC is given nothing to do here: the player walks off with the camera following, and
        // that takes the NPC out of view, which is what Update waits for.
        case DialogEndingType::PlayerLeave:
            p->QueueAction("anim-talkpc-wait-talkpc", switchOff);
            p->QueueAction("anim-talkpc-wait-talkpc");
            p->QueueAction("anim-talkpc-wait-talkpc");
            p->QueueAction("anim-talknpc-turn-leave-walk");
            p->QueueAction("anim-walk-loop-walk");
            break;
        case DialogEndingType::PlayerLeaveNPCSad:
            n->QueueAction("anim-talknpc-wait-talknpc", switchOff);
            n->QueueAction("anim-talknpc-talkpcsad");
            n->QueueAction("anim-talkpcsad-wait-talkpcsad");
            n->QueueAction("anim-talkpcsad");
            // Four waits keep the player standing while the NPC's sad turn is acted out beside it.
            for (int i = 0; i < 4; ++i) p->QueueAction("anim-talkpc-wait-talkpc");
            p->QueueAction("anim-talknpc-turn-leave-walk");
            p->QueueAction("anim-walk-loop-walk");
            break;
        // No switchOff in this case: AfterNpcGone calls it once the NPC is out of view.
        case DialogEndingType::NPCLeavePlayerSad:
            n->QueueAction("anim-talknpc-turn-leave-walk");
            n->QueueAction("anim-walk-loop-walk");
            break;
        case DialogEndingType::BothLeave: {
            n->QueueAction("anim-talknpc-wait-talknpc");
            n->QueueAction("anim-talknpc-turn-leave-walk");
            n->QueueAction("anim-walk-loop-walk");
            engine::Ref<Character> walker(p);
            // Holds Update back although the NPC may be out of view before the 4 seconds are over.
            // Without it the pair could meet again before the player has turned to go.
            bothGone_ = false;
            SceneExtensions::DelayedAction(this, kBothLeaveDelay, [self, walker] {
                if (!self || !walker) return;
                self->bothGone_ = true;
                self->SwitchOff();
                walker->QueueAction("anim-talknpc-turn-leave-walk");
                walker->QueueAction("anim-walk-loop-walk");
            });
            break;
        }
    }
    // Set last, and not reached when a character is missing, so Update then stays idle.
    dialogFinished = true;
}

// The endings come here by different routes: a callback on a queued wait, the delay of BothLeave,
// or AfterNpcGone. The sound plays on the camera's object, so without a camera it is left out,
// while the atmo still changes.
void TalkState::SwitchOff() {
    MainCamera* camera = MainCamera::instance();
    if (SoundDefinition* sound = switchSound.get(); sound && camera)
        sound->Play(camera->gameObject(), 1, 1);
    if (camera) camera->Invert();
    SetTalkAtmo(AtmoType::Inside);
}

void TalkState::Update() {
    if (!dialogFinished || !bothGone_ || npcOutOfScreen || !npc || npc->isVisible()) return;
    // Set before the delay is started, otherwise each further frame of those 2 seconds would start
    // another one.
    npcOutOfScreen = true;
    engine::Ref<TalkState> self(this);
    SceneExtensions::DelayedAction(this, kAfterNpcGone, [self] {
        if (self) self->AfterNpcGone();
    });
}

// NPCLeavePlayerSad is the one ending that closes the sub-scene; the others go back to the
// approach for another meeting.
void TalkState::AfterNpcGone() {
    if (endingType != DialogEndingType::NPCLeavePlayerSad) {
        if (ObjectFSM* machine = fsm.get()) machine->SetStateByType<TalkApproachState>();
        return;
    }
    SwitchOff();
    if (Character* p = player.get()) {
        p->QueueAction("anim-talkpc-wait-talkpc");
        p->QueueAction("anim-talkpc-talkpcsad");
        p->QueueAction("anim-talkpcsad-wait-talkpcsad");
        p->QueueAction("anim-talkpcsad");
    }
    EndSubScene(this, "talkfinished");
}

}  // namespace game
